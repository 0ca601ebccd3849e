#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Fonts.h"

namespace plumeta::ink {

// A picture of 32-bit pixels 0xFFRRGGBB, row by row from the top, each row
// `width` pixels with no gap after it (the layout of a 32-bit device-independent
// bitmap turned upside down, and of Qt's RGB32 images).
struct Raster {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;

  // A white picture; throws InkError when its memory cannot be had.
  static Raster White(std::int32_t width, std::int32_t height);

  std::uint32_t* Row(std::int32_t y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
  const std::uint32_t* Row(std::int32_t y) const {
    return pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
  }
  std::uint32_t At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
};

// The grey value of a pixel, (11 red + 16 green + 5 blue) / 32: the value itself for a grey pixel.
inline std::uint8_t GreyOf(std::uint32_t pixel) {
  return static_cast<std::uint8_t>(
      (((pixel >> 16) & 0xFF) * 11 + ((pixel >> 8) & 0xFF) * 16 + (pixel & 0xFF) * 5) / 32);
}

// The grey values (GreyOf) of `count` pixels from `pixels` on, into `grey`.
void GreyRow(const std::uint32_t* pixels, std::int32_t count, std::uint8_t* grey);

// Darkens the picture with a text's coverage placed at (x, y), towards the grey `ink` (0 black):
// each channel moves from its value towards `ink` by the coverage; channels already darker than
// `ink` stay. Whatever lies outside the picture is left out.
void BlendText(Raster& raster, const TextPicture& text, std::int32_t x, std::int32_t y, std::uint8_t ink);

}  // namespace plumeta::ink
