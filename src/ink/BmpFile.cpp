#include "ink/BmpFile.h"

#include <cstring>

#include "ink/ByteOrder.h"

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

// Blue, green, red of each pixel. Each pixel's four bytes are stored, little-endian, and the next
// pixel's overwrite the fourth; the last pixel's three are stored alone, so that nothing is
// written past the row's pixels.
void Colour24Row(const std::uint32_t* pixels, std::uint32_t width, std::uint8_t* row) {
  if (width == 0) return;
  for (std::uint32_t i = 0; i + 1 < width; ++i) StoreLe32(row + 3 * i, pixels[i]);
  const std::uint32_t last = pixels[width - 1];
  std::uint8_t* at = row + 3 * (width - 1);
  at[0] = static_cast<std::uint8_t>(last);
  at[1] = static_cast<std::uint8_t>(last >> 8);
  at[2] = static_cast<std::uint8_t>(last >> 16);
}

// A bit a pixel, the first pixel in a byte's highest bit: 1 (white) where the grey value is 128
// or more, that is where its highest bit is set. `grey` holds the row's grey values, then zeros up
// to a whole group of eight.
void Mono1Row(const std::uint8_t* grey, std::uint32_t width, std::uint8_t* row) {
  const std::uint32_t bytes = (width + 7) / 8;
  for (std::uint32_t k = 0; k < bytes; ++k) {
    // Byte i of the eight becomes bit 7 - i: the product gathers them in its highest byte.
    const std::uint64_t highest_bits = (LoadLe64(grey + 8 * k) >> 7) & 0x0101010101010101ull;
    row[k] = static_cast<std::uint8_t>((highest_bits * 0x8040201008040201ull) >> 56);
  }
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

  // The grey values of a row, for the 1-bit rows, and zeros to a whole group of eight.
  std::vector<std::uint8_t> grey(kind == BmpKind::kMono1 ? (width + 7) / 8 * 8 : 0);
  for (std::uint32_t j = 0; j < height; ++j) {
    const std::uint32_t* pixels = image.Row(static_cast<std::int32_t>(height - 1 - j));
    std::uint8_t* row = b + offset + std::size_t{row_bytes} * j;
    switch (kind) {
      case BmpKind::kColour24:
        Colour24Row(pixels, width, row);
        break;
      case BmpKind::kGrey8:
        GreyRow(pixels, static_cast<std::int32_t>(width), row);
        break;
      case BmpKind::kMono1:
        GreyRow(pixels, static_cast<std::int32_t>(width), grey.data());
        Mono1Row(grey.data(), width, row);
        break;
    }
  }
  return out;
}

}  // namespace plumeta::ink
