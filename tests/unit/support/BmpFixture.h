#pragma once

// Builds the bytes of small BMP files for the bitmap tests.

#include <cstdint>
#include <vector>

namespace plumeta::testing_bmp {

// The shape of a BMP file to make: its size, pixel format, header, palette and extra bytes.
struct BmpShape {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::int16_t bits = 8;
  std::int32_t clr_used = 0;
  std::int32_t header_size = 40;
  // Bytes between the palette and the rows.
  std::int32_t gap = 0;
  // Bytes after the rows that FileSize still covers.
  std::int32_t trailer = 0;
  // Filled into the row padding, the gap, the trailer and the reserved field.
  std::uint8_t filler = 0;
};

inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}
inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Returns a BMP file: palette entry i is (blue i, green 2i, red 3i, reserved 0)
// modulo 256; pixel byte k of pixel (x, y) is 16y + 4x + k + 1 modulo 256.
inline std::vector<std::uint8_t> MakeBmp(const BmpShape& s) {
  const std::int32_t bpp = (s.bits + 7) / 8;
  const std::int32_t row = (s.width * bpp + 3) / 4 * 4;
  const std::int32_t palette_at = 14 + s.header_size;
  const std::int32_t offset = palette_at + 4 * s.clr_used + s.gap;
  const std::int32_t size = offset + row * s.height + s.trailer;
  std::vector<std::uint8_t> b(static_cast<std::size_t>(size), s.filler);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(size));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, static_cast<std::uint32_t>(s.header_size));
  Put32(b, 18, static_cast<std::uint32_t>(s.width));
  Put32(b, 22, static_cast<std::uint32_t>(s.height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint16_t>(s.bits));
  Put32(b, 30, 0);
  Put32(b, 34, static_cast<std::uint32_t>(row * s.height));
  Put32(b, 38, 2835);
  Put32(b, 42, 2835);
  Put32(b, 46, static_cast<std::uint32_t>(s.clr_used));
  Put32(b, 50, static_cast<std::uint32_t>(s.clr_used));
  for (std::int32_t i = 0; i < s.clr_used; ++i) {
    Put32(b, static_cast<std::size_t>(palette_at + 4 * i),
          static_cast<std::uint32_t>((i & 255) | ((2 * i & 255) << 8) | ((3 * i & 255) << 16)));
  }
  for (std::int32_t y = 0; y < s.height; ++y) {
    for (std::int32_t x = 0; x < s.width; ++x) {
      for (std::int32_t k = 0; k < bpp; ++k) {
        b[static_cast<std::size_t>(offset + y * row + x * bpp + k)] =
            static_cast<std::uint8_t>(16 * y + 4 * x + k + 1);
      }
    }
  }
  return b;
}

}  // namespace plumeta::testing_bmp
