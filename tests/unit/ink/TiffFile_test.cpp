// Our TIFF writer: the directory a baseline reader needs, strips that hold the picture's RGB
// samples, and LZW that a plain decoder written from the format's section 13 reads back, across
// the code widths and the table's restarts.
#include "ink/TiffFile.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace plumeta::ink {
namespace {

// Little-endian reads through at(), so an offset past the end throws std::out_of_range instead of
// reading beyond the buffer.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

// Decodes TIFF LZW as the format describes it; fails the test on a code it cannot take.
std::vector<std::uint8_t> DecodeLzw(const std::vector<std::uint8_t>& in) {
  // The table holds 256 one-byte strings plus empty slots for codes 256 (Clear) and 257
  // (EndOfInformation), so the first added string gets code 258.
  std::vector<std::vector<std::uint8_t>> table;
  auto reset = [&] {
    table.assign(258, {});
    for (int i = 0; i < 256; ++i) table[i] = {static_cast<std::uint8_t>(i)};
  };
  reset();
  std::vector<std::uint8_t> out;
  std::size_t bit = 0;
  // Bits are taken most significant first; bits past the last byte read as 0.
  auto next_code = [&](std::uint32_t width) {
    std::uint32_t code = 0;
    for (std::uint32_t i = 0; i < width; ++i, ++bit) {
      const std::size_t byte = bit / 8;
      const std::uint32_t b = byte < in.size() ? (in[byte] >> (7 - bit % 8)) & 1 : 0;
      code = code << 1 | b;
    }
    return code;
  };
  // Widths switch one code early: at 511 entries, 511 + 1 reaches 512 and codes become 10 bits
  // wide; 12 bits is the widest.
  auto width_for = [&] {
    return table.size() + 1 >= 2048   ? 12u
           : table.size() + 1 >= 1024 ? 11u
           : table.size() + 1 >= 512  ? 10u
                                      : 9u;
  };
  std::vector<std::uint8_t> old;
  bool first = true;
  for (;;) {
    // Once the read position is past the last byte without a 257, the stream lacks its
    // EndOfInformation.
    if (bit / 8 > in.size()) {
      ADD_FAILURE() << "no EndOfInformation";
      return out;
    }
    // The first code after a Clear, or at the start, is read at 9 bits.
    const std::uint32_t code = next_code(first ? 9 : width_for());
    if (code == 257) break;
    if (code == 256) {
      reset();
      first = true;
      old.clear();
      continue;
    }
    std::vector<std::uint8_t> entry;
    if (code < table.size()) {
      entry = table[code];
      if (code >= 258 && entry.empty()) ADD_FAILURE() << "an empty code " << code;
    } else if (code == table.size() && !old.empty()) {
      entry = old;
      entry.push_back(old[0]);
    } else {
      ADD_FAILURE() << "code " << code << " beyond the table of " << table.size();
      return out;
    }
    out.insert(out.end(), entry.begin(), entry.end());
    // No entry is added after the first code following a Clear, as there is no previous string to
    // extend.
    if (!first) {
      std::vector<std::uint8_t> added = old;
      added.push_back(entry[0]);
      table.push_back(added);
    }
    old = entry;
    first = false;
  }
  return out;
}

TEST(TiffLzw, ADecoderFromTheFormatReadsBackWhatIsWritten) {
  // A fixed seed makes the noise cases repeat from run to run.
  std::mt19937 random(7);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}}, {"one byte", {42}}, {"a run", std::vector<std::uint8_t>(100000, 0xFF)}};
  std::vector<std::uint8_t> noise(60000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());  // fills the table many times over
  cases.emplace_back("noise", noise);
  std::vector<std::uint8_t> few(200000);
  for (auto& b : few) b = static_cast<std::uint8_t>(random() % 3);  // long strings, every width
  cases.emplace_back("three values", few);
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> packed;
    // AppendLzw appends to packed, which starts empty here.
    AppendLzw(data.data(), data.size(), packed);
    EXPECT_EQ(DecodeLzw(packed), data);
  }
}

// The directory's entries by tag: type, count and value (or offset).
struct Entry {
  // value is the SHORT itself when type is 3 and count 1; otherwise it is the 32-bit field, either
  // a LONG value or an offset.
  std::uint32_t type, count, value;
};
std::map<std::uint32_t, Entry> Directory(const std::vector<std::uint8_t>& b) {
  std::map<std::uint32_t, Entry> entries;
  // Bytes 4 to 7 give the directory's offset: a 2-byte entry count, then 12-byte entries of tag,
  // type, count and value.
  const std::uint32_t at = U32(b, 4);
  const std::uint32_t n = U16(b, at);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t e = at + 2 + 12 * i;
    const std::uint32_t type = U16(b, e + 2), count = U32(b, e + 4);
    entries[U16(b, e)] = {type, count, type == 3 && count == 1 ? U16(b, e + 8) : U32(b, e + 8)};
  }
  // The next-directory offset after the entries must be 0.
  EXPECT_EQ(U32(b, at + 2 + 12 * n), 0u) << "one directory";
  return entries;
}

TEST(TiffFile, StripsHoldTheSamplesUncompressedOrLzw) {
  // A tiny image, and the renderer's default 1000 x 350.
  for (const auto& [width, height] : {std::pair{3, 2}, {1000, 350}}) {
    Raster image = Raster::White(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.Row(y)[x] = 0xFF000000u | ((x * 7) & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40;
    for (const auto compression : {TiffCompression::kNone, TiffCompression::kLzw}) {
      SCOPED_TRACE(std::to_string(width) + (compression == TiffCompression::kNone ? " none" : " lzw"));
      const std::vector<std::uint8_t> b = EncodeTiff(image, compression);
      // "II", then 42, read little-endian.
      ASSERT_EQ(U32(b, 0), 0x002A4949u);
      auto d = Directory(b);
      // Tags 256 and 257 give the size, 259 the compression (1 none, 5 LZW), 262 the photometric
      // value 2 (RGB), 277 three samples per pixel, and 258 points to three 8-bit sizes.
      EXPECT_EQ(d[256].value, static_cast<std::uint32_t>(width));
      EXPECT_EQ(d[257].value, static_cast<std::uint32_t>(height));
      EXPECT_EQ(d[259].value, compression == TiffCompression::kNone ? 1u : 5u);
      EXPECT_EQ(d[262].value, 2u);
      EXPECT_EQ(d[277].value, 3u);
      ASSERT_EQ(d[258].count, 3u);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(U16(b, d[258].value + 2 * i), 8u);
      // Tags 273 and 279 list strip offsets and byte counts, and 278 the rows per strip; strips
      // must be the ceiling of height / rows.
      const std::uint32_t strips = d[273].count, rows = d[278].value;
      ASSERT_EQ(d[279].count, strips);
      EXPECT_EQ(strips, (height + rows - 1) / rows);
      std::vector<std::uint8_t> samples;
      for (std::uint32_t s = 0; s < strips; ++s) {
        // With one strip the offset and count sit in the entry itself; with more, the entry points
        // to an array of 32-bit values.
        const std::uint32_t offset = strips == 1 ? d[273].value : U32(b, d[273].value + 4 * s);
        const std::uint32_t count = strips == 1 ? d[279].value : U32(b, d[279].value + 4 * s);
        ASSERT_LE(std::size_t{offset} + count, b.size());
        std::vector<std::uint8_t> strip(b.begin() + offset, b.begin() + offset + count);
        // Each strip is decoded on its own, so each must be a complete LZW stream ending in
        // EndOfInformation.
        if (compression == TiffCompression::kLzw) strip = DecodeLzw(strip);
        samples.insert(samples.end(), strip.begin(), strip.end());
      }
      // The strips joined in order must hold exactly 3 bytes per pixel, row after row.
      ASSERT_EQ(samples.size(), std::size_t{3} * width * height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // size_t arithmetic keeps 3 * (y * width + x) from overflowing int.
          const std::size_t at = 3 * (std::size_t{static_cast<std::size_t>(y)} * width + x);
          const std::uint32_t p = image.At(x, y);
          ASSERT_EQ(samples[at], (p >> 16) & 0xFF) << x << "," << y;
          ASSERT_EQ(samples[at + 1], (p >> 8) & 0xFF) << x << "," << y;
          ASSERT_EQ(samples[at + 2], p & 0xFF) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace plumeta::ink
