#include "ink/JpegFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "ink/ByteOrder.h"
#include "ink/ProcessorVersions.h"

namespace plumeta::ink {
namespace {

// The luminance quantisation table of the JPEG standard (Annex K.1), row by row.
constexpr std::array<std::int32_t, 64> kLuminanceTable = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

// The zig-zag order: the row-by-row index of the k-th coefficient sent.
constexpr std::array<std::uint8_t, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The zig-zag order over coefficients held column by column: the index of the k-th sent.
constexpr std::array<std::uint8_t, 64> kZigZagColumnWise = [] {
  std::array<std::uint8_t, 64> order{};
  for (std::size_t k = 0; k < 64; ++k)
    order[k] = static_cast<std::uint8_t>(kZigZag[k] % 8 * 8 + kZigZag[k] / 8);
  return order;
}();

// The standard's luminance Huffman tables (Annex K.3): codes per length 1 to 16, then the symbols.
constexpr std::array<std::uint8_t, 16> kDcCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 12> kDcSymbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<std::uint8_t, 16> kAcCounts = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::array<std::uint8_t, 162> kAcSymbols = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
    0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33,
    0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34,
    0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76,
    0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
    0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4,
    0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// The cosines of the 8-point transform, C(u) / 2 * cos((2x + 1) u pi / 16) * 2^13, rounded
// (C(0) = 1 / sqrt 2, else 1): fixed here so that every platform uses the same integers.
constexpr std::int32_t kCosine[8][8] = {
    {2896, 2896, 2896, 2896, 2896, 2896, 2896, 2896},     {4017, 3406, 2276, 799, -799, -2276, -3406, -4017},
    {3784, 1567, -1567, -3784, -3784, -1567, 1567, 3784}, {3406, -799, -4017, -2276, 2276, 4017, 799, -3406},
    {2896, -2896, -2896, 2896, 2896, -2896, -2896, 2896}, {2276, -4017, 799, 3406, -3406, -799, 4017, -2276},
    {1567, -3784, 3784, -1567, -1567, 3784, -3784, 1567}, {799, -2276, 3406, -4017, 4017, -3406, 2276, -799}};
// Both passes scale by 2^13.
constexpr std::int64_t kTransformScale = std::int64_t{1} << 26;

struct HuffmanCode {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

// The codes of a table given as counts per length and symbols (the standard's Annex C).
template <std::size_t N>
std::array<HuffmanCode, 256> MakeCodes(const std::array<std::uint8_t, 16>& counts,
                                       const std::array<std::uint8_t, N>& symbols) {
  std::array<HuffmanCode, 256> codes{};
  std::uint16_t code = 0;
  std::size_t k = 0;
  for (std::uint8_t length = 1; length <= 16; ++length) {
    for (std::uint8_t i = 0; i < counts[length - 1]; ++i) codes[symbols[k++]] = {code++, length};
    code = static_cast<std::uint16_t>(code << 1);
  }
  return codes;
}

// Entropy-coded bits, most significant first, with a 0 byte stuffed after every 0xFF, written from
// `at` on into room the owner made. A block copies the writer into a local and back, so that its
// state stays in registers while bytes are stored.
struct BitWriter {
  // Takes up to 27 bits at a time; four bytes leave once 32 bits are waiting.
  void Put(std::uint32_t bits, std::uint32_t length) {
    acc = (acc << length) | (bits & ((1u << length) - 1));
    count += length;
    if (count >= 32) Drain();
  }
  void Put(const HuffmanCode& code) { Put(code.bits, code.length); }
  // Fills the last byte with 1 bits and sends what is waiting.
  void Flush() {
    if (count % 8 != 0) Put(0x7F, 8 - count % 8);
    while (count >= 8) Byte();
  }

  // Sends the oldest 32 waiting bits.
  void Drain() {
    count -= 32;
    const auto word = static_cast<std::uint32_t>(acc >> count);
    const std::uint32_t inverse = ~word;
    if (((inverse - 0x01010101u) & ~inverse & 0x80808080u) == 0) {  // no byte is 0xFF
      StoreBe32(at, word);
      at += 4;
      return;
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
      const auto byte = static_cast<std::uint8_t>(word >> shift);
      *at++ = byte;
      if (byte == 0xFF) *at++ = 0;
    }
  }
  void Byte() {
    count -= 8;
    const auto byte = static_cast<std::uint8_t>(acc >> count);
    *at++ = byte;
    if (byte == 0xFF) *at++ = 0;
  }

  std::uint8_t* at = nullptr;
  std::uint64_t acc = 0;
  std::uint32_t count = 0;
};

// The bit count of |v| (the coefficient's category) and its bits as JPEG sends them.
// Both without a branch: the signs of coefficients follow no pattern a processor could guess.
std::uint32_t Category(std::int32_t v) {
  const std::int32_t sign = v >> 31;  // -1 below 0, else 0
  return static_cast<std::uint32_t>(std::bit_width(static_cast<std::uint32_t>((v ^ sign) - sign)));
}
std::uint32_t ValueBits(std::int32_t v, std::uint32_t category) {
  return static_cast<std::uint32_t>(v + (v >> 31)) & ((1u << category) - 1);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

template <std::size_t N>
void PutHuffmanTable(std::vector<std::uint8_t>& out, std::uint8_t class_and_id,
                     const std::array<std::uint8_t, 16>& counts, const std::array<std::uint8_t, N>& symbols) {
  out.push_back(class_and_id);
  out.insert(out.end(), counts.begin(), counts.end());
  out.insert(out.end(), symbols.begin(), symbols.end());
}

// The divisors of the 64 coefficients, column by column (coefficient (u, v), u across, at u * 8 + v).
struct Quantiser {
  // A transformed coefficient (scaled by 2^26) over its table entry, rounded half away from zero.
  std::int32_t Quantised(std::int64_t sum, int at) const {
    // floor(floor(a / 2^26) / q) is floor(a / (2^26 q)); the small quotient n / q is exact as
    // (n * (floor(2^24 / q) + 1)) >> 24 for every n below 2^16 and q below 256. A magnitude below
    // half the divisor gives n below q, so 0.
    const std::int64_t magnitude = sum < 0 ? -sum : sum;
    const auto n = static_cast<std::uint64_t>(magnitude + half_divisor[at]) >> 26;
    const auto q = static_cast<std::int32_t>((n * reciprocal[at]) >> 24);
    return sum < 0 ? -q : q;
  }

  std::array<std::int64_t, 64> half_divisor{};  // the table entry * 2^26 / 2
  std::array<std::uint64_t, 64> reciprocal{};   // floor(2^24 / table entry) + 1
};

// The quantised transform of an 8 x 8 block of samples (`stride` bytes from row to row) into
// `coefficients`, column by column as the quantiser holds them. The transform is exact integer arithmetic (no
// rounding before the quantisation), so the order of its sums does not change a coefficient: the columns are
// transformed first, eight at a time, then the rows, eight at a time, so that the loops run
// across a vector's lanes. The cosine table is symmetric (kCosine[u][7 - x] is kCosine[u][x] for
// even u, its negative for odd u): sums and differences of mirrored samples take half the products.
INK_CLONES_512
void QuantisedTransform(const std::uint8_t* samples, std::ptrdiff_t stride, const Quantiser& quantiser,
                        std::int32_t* coefficients) {
  // The columns: vertical[v][x] = sum over y of kCosine[v][y] (f(x, y) - 128), scaled by 2^13.
  std::int32_t f[8][8];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) f[y][x] = samples[y * stride + x] - 128;
  }
  std::int32_t vertical[8][8];
  for (int x = 0; x < 8; ++x) {
    const std::int32_t s0 = f[0][x] + f[7][x], s1 = f[1][x] + f[6][x], s2 = f[2][x] + f[5][x],
                       s3 = f[3][x] + f[4][x];
    const std::int32_t d0 = f[0][x] - f[7][x], d1 = f[1][x] - f[6][x], d2 = f[2][x] - f[5][x],
                       d3 = f[3][x] - f[4][x];
    vertical[0][x] = (s0 + s1 + s2 + s3) * kCosine[0][0];
    vertical[4][x] = (s0 - s1 - s2 + s3) * kCosine[4][0];
    vertical[2][x] = (s0 - s3) * kCosine[2][0] + (s1 - s2) * kCosine[2][1];
    vertical[6][x] = (s0 - s3) * kCosine[6][0] + (s1 - s2) * kCosine[6][1];
    for (int v = 1; v < 8; v += 2) {
      vertical[v][x] = d0 * kCosine[v][0] + d1 * kCosine[v][1] + d2 * kCosine[v][2] + d3 * kCosine[v][3];
    }
  }
  // The rows, turned so that the lanes run over v: t[x][v] = vertical[v][x].
  std::int32_t t[8][8];
  for (int x = 0; x < 8; ++x) {
    for (int v = 0; v < 8; ++v) t[x][v] = vertical[v][x];
  }
  // sums[u][v] = sum over x of kCosine[u][x] vertical[v][x], scaled by 2^26: up to about 2^38.
  std::int64_t sums[8][8];
  for (int v = 0; v < 8; ++v) {
    const std::int64_t s0 = t[0][v] + t[7][v], s1 = t[1][v] + t[6][v], s2 = t[2][v] + t[5][v],
                       s3 = t[3][v] + t[4][v];
    const std::int64_t d0 = t[0][v] - t[7][v], d1 = t[1][v] - t[6][v], d2 = t[2][v] - t[5][v],
                       d3 = t[3][v] - t[4][v];
    sums[0][v] = (s0 + s1 + s2 + s3) * kCosine[0][0];
    sums[4][v] = (s0 - s1 - s2 + s3) * kCosine[4][0];
    sums[2][v] = (s0 - s3) * kCosine[2][0] + (s1 - s2) * kCosine[2][1];
    sums[6][v] = (s0 - s3) * kCosine[6][0] + (s1 - s2) * kCosine[6][1];
    for (int u = 1; u < 8; u += 2) {
      sums[u][v] = d0 * kCosine[u][0] + d1 * kCosine[u][1] + d2 * kCosine[u][2] + d3 * kCosine[u][3];
    }
  }
  for (int u = 0; u < 8; ++u) {
    for (int v = 0; v < 8; ++v) coefficients[u * 8 + v] = quantiser.Quantised(sums[u][v], u * 8 + v);
  }
}

class Encoder {
 public:
  Encoder(std::int32_t quality, std::vector<std::uint8_t>& out)
      : out_(out), dc_(MakeCodes(kDcCounts, kDcSymbols)), ac_(MakeCodes(kAcCounts, kAcSymbols)) {
    quality = std::clamp(quality, 1, 100);
    const std::int32_t scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    for (std::size_t i = 0; i < 64; ++i) {
      const std::int32_t entry = std::clamp((kLuminanceTable[i] * scale + 50) / 100, 1, 255);
      table_[i] = entry;
      const std::size_t column_wise = i % 8 * 8 + i / 8;
      quantiser_.half_divisor[column_wise] = entry * kTransformScale / 2;
      quantiser_.reciprocal[column_wise] = (std::uint64_t{1} << 24) / static_cast<std::uint64_t>(entry) + 1;
    }
  }

  void Headers(std::int32_t width, std::int32_t height) {
    static constexpr std::uint8_t kStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F',
                                              0,    1,    1,    1,    0, 96, 0,   96,  0,   0};
    out_.insert(out_.end(), std::begin(kStart), std::end(kStart));
    out_.insert(out_.end(), {0xFF, 0xDB, 0, 67, 0});
    for (std::uint8_t natural : kZigZag) out_.push_back(static_cast<std::uint8_t>(table_[natural]));
    out_.insert(out_.end(), {0xFF, 0xC0, 0, 11, 8});
    PutU16(out_, static_cast<std::uint32_t>(height));
    PutU16(out_, static_cast<std::uint32_t>(width));
    out_.insert(out_.end(), {1, 1, 0x11, 0});
    out_.insert(out_.end(), {0xFF, 0xC4});
    PutU16(out_, 2 + 17 + kDcSymbols.size() + 17 + kAcSymbols.size());
    PutHuffmanTable(out_, 0x00, kDcCounts, kDcSymbols);
    PutHuffmanTable(out_, 0x10, kAcCounts, kAcSymbols);
    out_.insert(out_.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
    written_ = out_.size();
  }

  // A block whose 64 samples all hold `value`: its transform has no AC part.
  void UniformBlock(std::uint8_t value) {
    const std::int64_t row = std::int64_t{value - 128} * 8 * kCosine[0][0];
    BitWriter bits = Room();
    SendDc(bits, quantiser_.Quantised(row * 8 * kCosine[0][0], 0));
    bits.Put(ac_[0x00]);
    Done(bits);
  }

  // A block of samples, `stride` bytes from row to row.
  void Block(const std::uint8_t* samples, std::ptrdiff_t stride) {
    std::int32_t coefficients[64];
    QuantisedTransform(samples, stride, quantiser_, coefficients);
    // The coefficients in zig-zag order, and a bit for each that is not 0.
    std::int32_t zigzag[64];
    std::uint64_t nonzero = 0;
    for (int k = 0; k < 64; ++k) {
      zigzag[k] = coefficients[kZigZagColumnWise[k]];
      nonzero |= std::uint64_t{zigzag[k] != 0} << k;
    }
    BitWriter bits = Room();
    SendDc(bits, zigzag[0]);
    // The AC coefficients: each one not 0 with the run of zeros before it.
    std::uint64_t rest = nonzero >> 1;
    int k = 1;
    while (rest != 0) {
      const int zeros = std::countr_zero(rest);
      int run = zeros;
      k += zeros;
      rest >>= zeros;
      while (run > 15) {
        bits.Put(ac_[0xF0]);
        run -= 16;
      }
      const std::uint32_t category = Category(zigzag[k]);
      const HuffmanCode& code = ac_[static_cast<std::size_t>(run << 4) | category];
      bits.Put(code.bits << category | ValueBits(zigzag[k], category), code.length + category);
      ++k;
      rest >>= 1;
    }
    const int last = 63 - std::countl_zero(nonzero | 1);
    if (last < 63) bits.Put(ac_[0x00]);
    Done(bits);
  }

  void Finish() {
    BitWriter bits = Room();
    bits.Flush();
    Done(bits);
    out_.resize(written_);
    out_.insert(out_.end(), {0xFF, 0xD9});
  }

 private:
  // The DC coefficient, as its difference to the block before.
  void SendDc(BitWriter& bits, std::int32_t dc) {
    const std::int32_t diff = dc - previous_dc_;
    previous_dc_ = dc;
    const std::uint32_t category = Category(diff);
    bits.Put(dc_[category].bits << category | ValueBits(diff, category), dc_[category].length + category);
  }

  // The bit writer, with room after `written_` for the longest block: 64 codes of up to 27 bits,
  // each byte stuffed, and the bits that wait.
  BitWriter Room() {
    constexpr std::size_t kLongestBlock = 2 * (64 * 27 / 8 + 8);
    if (out_.size() - written_ < kLongestBlock)
      out_.resize(std::max({out_.capacity(), 2 * out_.size(), written_ + kLongestBlock}));
    BitWriter bits = bits_;
    bits.at = out_.data() + written_;
    return bits;
  }
  // Takes back the writer that Room gave out.
  void Done(const BitWriter& bits) {
    bits_ = bits;
    written_ = static_cast<std::size_t>(bits.at - out_.data());
  }

  std::vector<std::uint8_t>& out_;
  std::size_t written_ = 0;  // the bytes of `out_` in use; the rest is room for the bits
  BitWriter bits_;
  std::array<HuffmanCode, 256> dc_;
  std::array<HuffmanCode, 256> ac_;
  std::array<std::int32_t, 64> table_{};
  Quantiser quantiser_;
  std::int32_t previous_dc_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Raster& image, std::int32_t quality) {
  // The grey samples, the edges repeated to whole blocks of 8 x 8.
  const std::int32_t width = image.width, height = image.height;
  const std::int32_t blocks_x = (width + 7) / 8, blocks_y = (height + 7) / 8;
  const std::ptrdiff_t stride = std::ptrdiff_t{blocks_x} * 8;
  const auto grey = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(stride) *
                                                                   static_cast<std::size_t>(blocks_y) * 8);
  for (std::int32_t y = 0; y < blocks_y * 8; ++y) {
    std::uint8_t* row = grey.get() + y * stride;
    if (y >= height) {
      std::memcpy(row, row - stride, static_cast<std::size_t>(stride));
      continue;
    }
    GreyRow(image.Row(y), width, row);
    std::fill(row + width, row + stride, row[width - 1]);
  }

  std::vector<std::uint8_t> out;
  out.reserve(4096 + static_cast<std::size_t>(blocks_x) * static_cast<std::size_t>(blocks_y) * 24);
  Encoder encoder(quality, out);
  encoder.Headers(width, height);
  for (std::int32_t by = 0; by < blocks_y; ++by) {
    for (std::int32_t bx = 0; bx < blocks_x; ++bx) {
      const std::uint8_t* block = grey.get() + std::ptrdiff_t{by} * 8 * stride + std::ptrdiff_t{bx} * 8;
      // Most blocks of a signature are plain paper: one value throughout.
      const std::uint64_t first = block[0] * 0x0101010101010101ull;
      bool uniform = true;
      for (int y = 0; y < 8 && uniform; ++y) {
        std::uint64_t row;
        std::memcpy(&row, block + y * stride, 8);
        uniform = row == first;
      }
      if (uniform) {
        encoder.UniformBlock(block[0]);
      } else {
        encoder.Block(block, stride);
      }
    }
  }
  encoder.Finish();
  return out;
}

}  // namespace plumeta::ink
