#include "ink/TiffFile.h"

#include <algorithm>
#include <array>
#include <memory>

#include "ink/ByteOrder.h"

namespace plumeta::ink {
namespace {

constexpr std::uint32_t kClear = 256;
constexpr std::uint32_t kEndOfInformation = 257;
constexpr std::uint32_t kFirstFree = 258;
// The table is started anew when its next free code would be this (4094, as the common readers expect).
constexpr std::uint32_t kTableFull = 4094;
// The uncompressed bytes of a strip, at most (a strip holds at least one row).
constexpr std::size_t kStripBytes = 64 * 1024;

// Codes packed most significant bit first.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t code, std::uint32_t width) {
    acc_ = (acc_ << width) | code;
    count_ += width;
    while (count_ >= 8) {
      count_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(acc_ >> count_));
    }
  }
  void Flush() {
    if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - count_)));
    count_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  std::uint32_t count_ = 0;
};

// The string table as a hash of (prefix code, next byte) -> code. Entries of an earlier table
// (before a Clear) are told apart by their generation, so that starting anew costs nothing.
// Beside it, each code's latest string one byte longer (found or added): along a run of one value,
// or any text that repeats, the next string is that one, without a look into the hash.
class StringTable {
 public:
  static constexpr std::uint32_t kSlots = 1 << 13;

  StringTable() { latest_.fill(kNoLatest); }

  void Reset() {
    ++generation_;
    std::fill(latest_.begin(), latest_.begin() + 256, kNoLatest);
  }
  // Returns the code of prefix + byte, or 0 when the table has none (no string has code 0); then
  // `slot` is where Add puts it.
  std::uint32_t Find(std::uint32_t prefix, std::uint32_t byte, std::uint32_t& slot) {
    const std::uint32_t latest = latest_[prefix];
    if (latest >> 16 == byte) return latest & 0xFFFF;
    const std::uint32_t key = (prefix << 8) | byte;
    slot = Hash(key);
    while (slots_[slot].generation == generation_) {
      if (slots_[slot].key == key) {
        latest_[prefix] = (byte << 16) | slots_[slot].code;
        return slots_[slot].code;
      }
      slot = (slot + 1) & (kSlots - 1);
    }
    return 0;
  }
  void Add(std::uint32_t slot, std::uint32_t prefix, std::uint32_t byte, std::uint32_t code) {
    slots_[slot] = {generation_, (prefix << 8) | byte, static_cast<std::uint16_t>(code)};
    latest_[prefix] = (byte << 16) | code;
    latest_[code] = kNoLatest;
  }

 private:
  static constexpr std::uint32_t kNoLatest = 0xFFFFFFFFu;  // its byte part matches no byte
  static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> (32 - 13); }
  struct Slot {
    std::uint32_t generation = 0;
    std::uint32_t key = 0;
    std::uint16_t code = 0;
  };
  std::array<Slot, kSlots> slots_{};
  // Per code: the byte and the code of its latest longer string, (byte << 16) | code.
  std::array<std::uint32_t, 4096> latest_{};
  std::uint32_t generation_ = 1;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v);
  PutU16(out, v >> 16);
}
void PatchU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Red, green, blue of each pixel. Each pixel's three bytes are stored as four, little-endian, and
// the next pixel's overwrite the fourth; the last pixel's three are stored alone, so that nothing
// is written past the row's pixels.
void RgbRow(const std::uint32_t* pixels, std::uint32_t width, std::uint8_t* row) {
  if (width == 0) return;
  auto rgb = [](std::uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); };
  for (std::uint32_t i = 0; i + 1 < width; ++i) StoreLe32(row + 3 * i, rgb(pixels[i]));
  const std::uint32_t last = rgb(pixels[width - 1]);
  std::uint8_t* at = row + 3 * (width - 1);
  at[0] = static_cast<std::uint8_t>(last);
  at[1] = static_cast<std::uint8_t>(last >> 8);
  at[2] = static_cast<std::uint8_t>(last >> 16);
}

void AppendLzw(const std::uint8_t* data, std::size_t size, StringTable& table,
               std::vector<std::uint8_t>& out) {
  CodeWriter writer(out);
  std::uint32_t width = 9;
  writer.Put(kClear, width);
  if (size > 0) {
    table.Reset();
    std::uint32_t next = kFirstFree;
    std::uint32_t prefix = data[0];
    for (std::size_t i = 1; i < size; ++i) {
      const std::uint32_t byte = data[i];
      std::uint32_t slot = 0;
      if (const std::uint32_t code = table.Find(prefix, byte, slot)) {
        prefix = code;
        continue;
      }
      writer.Put(prefix, width);
      table.Add(slot, prefix, byte, next++);
      if (next == kTableFull) {
        writer.Put(kClear, width);
        table.Reset();
        next = kFirstFree;
        width = 9;
      } else if (next > (1u << width) - 1) {
        ++width;
      }
      prefix = byte;
    }
    writer.Put(prefix, width);
    // The reader adds a string for this last code too, which may widen the code that follows.
    if (++next == kTableFull) {
      writer.Put(kClear, width);
      width = 9;
    } else if (next > (1u << width) - 1) {
      ++width;
    }
  }
  writer.Put(kEndOfInformation, width);
  writer.Flush();
}

}  // namespace

void AppendLzw(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  AppendLzw(data, size, *std::make_unique<StringTable>(), out);
}

std::vector<std::uint8_t> EncodeTiff(const Raster& image, TiffCompression compression) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::size_t row_bytes = std::size_t{width} * 3;
  const auto rows_per_strip =
      static_cast<std::uint32_t>(std::clamp<std::size_t>(kStripBytes / row_bytes, 1, height));
  const std::uint32_t strips = (height + rows_per_strip - 1) / rows_per_strip;

  // Header, then the directory of 13 entries, then the values that do not fit an entry.
  constexpr std::uint32_t kEntries = 13;
  const std::uint32_t directory_end = 8 + 2 + kEntries * 12 + 4;
  const std::uint32_t bits_at = directory_end;      // 3 shorts
  const std::uint32_t resolution_at = bits_at + 6;  // 2 rationals
  // Strip offsets and byte counts, a long per strip each; one strip's stand in their entries.
  const std::uint32_t offsets_at = resolution_at + 16;
  const std::uint32_t counts_at = offsets_at + 4 * strips;
  const std::uint32_t data_at = strips == 1 ? offsets_at : counts_at + 4 * strips;

  std::vector<std::uint8_t> out;
  out.reserve(data_at +
              (compression == TiffCompression::kNone ? row_bytes * height : row_bytes * height / 4));
  PutU16(out, 0x4949);  // "II": little-endian
  PutU16(out, 42);
  PutU32(out, 8);
  PutU16(out, kEntries);
  auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    PutU16(out, tag);
    PutU16(out, type);
    PutU32(out, count);
    if (type == 3 && count == 1) {
      PutU16(out, value);
      PutU16(out, 0);
    } else {
      PutU32(out, value);
    }
  };
  constexpr std::uint16_t kShort = 3, kLong = 4, kRational = 5;
  entry(256, kLong, 1, width);                                           // ImageWidth
  entry(257, kLong, 1, height);                                          // ImageLength
  entry(258, kShort, 3, bits_at);                                        // BitsPerSample
  entry(259, kShort, 1, compression == TiffCompression::kNone ? 1 : 5);  // Compression
  entry(262, kShort, 1, 2);                                              // PhotometricInterpretation: RGB
  entry(273, kLong, strips, strips == 1 ? data_at : offsets_at);         // StripOffsets
  entry(277, kShort, 1, 3);                                              // SamplesPerPixel
  entry(278, kLong, 1, rows_per_strip);                                  // RowsPerStrip
  entry(279, kLong, strips, strips == 1 ? 0 : counts_at);                // StripByteCounts
  entry(282, kRational, 1, resolution_at);                               // XResolution
  entry(283, kRational, 1, resolution_at + 8);                           // YResolution
  entry(284, kShort, 1, 1);                                              // PlanarConfiguration: chunky
  entry(296, kShort, 1, 2);                                              // ResolutionUnit: inch
  PutU32(out, 0);                                                        // no next directory
  for (int i = 0; i < 3; ++i) PutU16(out, 8);
  for (int i = 0; i < 2; ++i) {
    PutU32(out, 96);
    PutU32(out, 1);
  }
  out.resize(data_at);

  // Uncompressed strips are written in place; LZW strips go through a strip of samples.
  std::vector<std::uint8_t> samples(compression == TiffCompression::kLzw ? row_bytes * rows_per_strip : 0);
  const auto table = compression == TiffCompression::kLzw ? std::make_unique<StringTable>() : nullptr;
  for (std::uint32_t s = 0; s < strips; ++s) {
    const std::uint32_t first = s * rows_per_strip;
    const std::uint32_t rows = std::min(rows_per_strip, height - first);
    const std::size_t start = out.size();
    const std::size_t length = row_bytes * rows;
    if (compression == TiffCompression::kNone) out.resize(start + length);
    std::uint8_t* at = compression == TiffCompression::kNone ? out.data() + start : samples.data();
    for (std::uint32_t j = first; j < first + rows; ++j, at += row_bytes) {
      RgbRow(image.Row(static_cast<std::int32_t>(j)), width, at);
    }
    if (compression == TiffCompression::kLzw) AppendLzw(samples.data(), length, *table, out);
    const auto offset = static_cast<std::uint32_t>(start);
    const auto count = static_cast<std::uint32_t>(out.size() - start);
    if (strips == 1) {
      PatchU32(out, 8 + 2 + 5 * 12 + 8, offset);
      PatchU32(out, 8 + 2 + 8 * 12 + 8, count);
    } else {
      PatchU32(out, offsets_at + 4 * std::size_t{s}, offset);
      PatchU32(out, counts_at + 4 * std::size_t{s}, count);
    }
  }
  return out;
}

}  // namespace plumeta::ink
