/*
 * Decodes a BMP buffer into a Win32Picture of 32-bit pixels, top row first. Load checks the
 * headers, picks the bit-field masks or reads the palette, and proves that every row lies inside
 * the buffer. Only then does it convert the rows, reading them in reverse for bottom-up files.
 * Channel widens one masked field to 8 bits.
 */
#include "adapters/win32/Win32PictureLoader.h"

#include <bit>
#include <cstddef>

namespace plumeta::adapters {
namespace {

constexpr std::int64_t kMaxPixels = 25'000'000;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// A channel of a bit-field pixel scaled to 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // No mask gives 0, and this also keeps the division below from being by zero.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  // Example: mask 0x7C00 gives shift 10 and max 31, so a field of 16 becomes 16 * 255 / 31 = 131.
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * std::uint64_t{255} / max);
}

}  // namespace

std::shared_ptr<Picture> Win32PictureLoader::Load(const std::vector<std::uint8_t>& bytes) {
  // 54 bytes hold the file header and a 40-byte info header, so every fixed field read below lies
  // inside the buffer.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
  const std::uint32_t offset = U32(bytes, 10);
  const std::uint32_t header = U32(bytes, 14);
  if (header < 40 || header > bytes.size() - 14) return nullptr;
  const auto width = static_cast<std::int32_t>(U32(bytes, 18));
  const auto raw_height = static_cast<std::int32_t>(U32(bytes, 22));
  const std::uint16_t bits = U16(bytes, 28);
  const std::uint32_t compression = U32(bytes, 30);
  std::uint32_t colours = U32(bytes, 46);
  const bool top_down = raw_height < 0;
  // Widened so that a height of INT32_MIN negates without overflow; the pixel cap then rejects it
  // for any width of 1 or more.
  const std::int64_t height = top_down ? -std::int64_t{raw_height} : raw_height;
  if (width <= 0 || height <= 0 || std::int64_t{width} * height > kMaxPixels) return nullptr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;

  // Bit fields: in the header when it has room for them, else right after it.
  std::uint32_t red = 0x7C00, green = 0x03E0, blue = 0x001F;
  if (bits == 32) red = 0xFF0000, green = 0xFF00, blue = 0xFF;
  if (compression == kBiBitfields) {
    if (bits != 16 && bits != 32) return nullptr;
    // A 40-byte header also puts the masks at 54.
    const std::size_t at = header >= 52 ? 54 : 14 + std::size_t{header};
    if (at + 12 > bytes.size()) return nullptr;
    red = U32(bytes, at), green = U32(bytes, at + 4), blue = U32(bytes, at + 8);
  } else if (compression != kBiRgb) {
    return nullptr;
  }

  // The palette of 1, 4 and 8 bits a pixel.
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint32_t full = 1u << bits;
    // A count of 0, or one above the depth's maximum, means a full palette.
    if (colours == 0 || colours > full) colours = full;
    const std::size_t at = 14 + std::size_t{header} + (compression == kBiBitfields ? 12 : 0);
    if (at + std::size_t{colours} * 4 > bytes.size()) return nullptr;
    for (std::uint32_t i = 0; i < colours; ++i) palette.push_back(U32(bytes, at + i * 4) & 0xFFFFFF);
    // Padding with black keeps any index the pixel bits can form inside the palette.
    palette.resize(full, 0);
  }

  // Rows are padded to 4 bytes: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const auto rows = static_cast<std::size_t>(height);
  // Dividing instead of multiplying rows by stride avoids overflow; stride is never 0, since width
  // and bits are positive.
  if (offset > bytes.size() || (bytes.size() - offset) / stride < rows) return nullptr;

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * rows);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::size_t row = offset + (top_down ? y : rows - 1 - y) * stride;
    std::uint32_t* out = pixels.data() + y * static_cast<std::size_t>(width);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::size_t bit = x * bits;
          // Pixels pack from the high bit: at 1 bit a pixel, x = 10 reads byte 1 with shift 8 - 1
          // - 2 = 5.
          const unsigned shift = 8 - bits - (bit % 8);
          out[x] = palette[(bytes[row + bit / 8] >> shift) & ((1u << bits) - 1)];
          break;
        }
        case 16:
        case 32: {
          const std::uint32_t p = bits == 16 ? U16(bytes, row + x * 2) : U32(bytes, row + x * 4);
          out[x] = Channel(p, red) << 16 | Channel(p, green) << 8 | Channel(p, blue);
          break;
        }
        default:  // 24
          out[x] = static_cast<std::uint32_t>(bytes[row + x * 3]) |
                   static_cast<std::uint32_t>(bytes[row + x * 3 + 1]) << 8 |
                   static_cast<std::uint32_t>(bytes[row + x * 3 + 2]) << 16;
      }
    }
  }
  return std::make_shared<Win32Picture>(width, static_cast<std::int32_t>(height), std::move(pixels));
}

}  // namespace plumeta::adapters
