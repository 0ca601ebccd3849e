#include "ink/BmpFile.h"

#include <cstring>

namespace plumeta::ink {
namespace {

// 96 dots an inch in dots a metre.
constexpr std::uint32_t kDotsPerMetre = 3780;

void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Raster& image, BmpKind kind) {
  const std::uint32_t bits = kind == BmpKind::kColour24 ? 24 : kind == BmpKind::kGrey8 ? 8 : 1;
  const std::uint32_t colours = kind == BmpKind::kColour24 ? 0 : kind == BmpKind::kGrey8 ? 256 : 2;
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t row_bytes = ((width * bits + 31) / 32) * 4;
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  const std::size_t size = offset + std::size_t{row_bytes} * height;

  std::vector<std::uint8_t> out(size);
  std::uint8_t* b = out.data();
  b[0] = 'B';
  b[1] = 'M';
  Put32(b + 2, static_cast<std::uint32_t>(size));
  Put32(b + 10, offset);
  Put32(b + 14, 40);
  Put32(b + 18, width);
  Put32(b + 22, height);
  Put16(b + 26, 1);
  Put16(b + 28, bits);
  Put32(b + 34, row_bytes * height);
  Put32(b + 38, kDotsPerMetre);
  Put32(b + 42, kDotsPerMetre);
  Put32(b + 46, colours);
  Put32(b + 50, colours);
  // Palette entries: blue, green, red, 0; the 1-bit palette is black, white.
  for (std::uint32_t i = 0; i < colours; ++i) {
    const auto v = static_cast<std::uint8_t>(colours == 2 ? i * 255 : i);
    std::uint8_t* entry = b + 54 + 4 * i;
    entry[0] = entry[1] = entry[2] = v;
  }

  for (std::uint32_t j = 0; j < height; ++j) {
    const std::uint32_t* pixels = image.Row(static_cast<std::int32_t>(height - 1 - j));
    std::uint8_t* row = b + offset + std::size_t{row_bytes} * j;
    switch (kind) {
      case BmpKind::kColour24: {
        // Four pixels make three little-endian words of blue, green, red.
        std::uint32_t i = 0;
        for (; i + 4 <= width; i += 4) {
          const std::uint32_t p0 = pixels[i], p1 = pixels[i + 1], p2 = pixels[i + 2], p3 = pixels[i + 3];
          const std::uint32_t words[3] = {(p0 & 0xFFFFFFu) | p1 << 24, ((p1 >> 8) & 0xFFFFu) | p2 << 16,
                                          ((p2 >> 16) & 0xFFu) | p3 << 8};
          for (int k = 0; k < 3; ++k) Put32(row + 3 * i + 4 * k, words[k]);
        }
        for (; i < width; ++i) {
          const std::uint32_t p = pixels[i];
          row[3 * i] = static_cast<std::uint8_t>(p);
          row[3 * i + 1] = static_cast<std::uint8_t>(p >> 8);
          row[3 * i + 2] = static_cast<std::uint8_t>(p >> 16);
        }
        break;
      }
      case BmpKind::kGrey8:
        for (std::uint32_t i = 0; i < width; ++i) row[i] = GreyOf(pixels[i]);
        break;
      case BmpKind::kMono1:
        for (std::uint32_t i = 0; i < width; ++i) {
          if (GreyOf(pixels[i]) >= 128) row[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
        }
        break;
    }
  }
  return out;
}

}  // namespace plumeta::ink
