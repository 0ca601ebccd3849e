#pragma once

#include <cstdint>
#include <vector>

#include "ink/Raster.h"

namespace plumeta::ink {

// The kinds of BMP file a picture is written as.
enum class BmpKind {
  kColour24,  // 24-bit colour
  kMono1,     // 1 bit a pixel: black where the grey value is below 128, else white
  kGrey8,     // 8 bits a pixel over a palette of the 256 greys
};

// A BMP file of the picture (file header, 40-byte info header, palette, pixel rows bottom row
// first, each padded to a multiple of 4 bytes; 96 dots an inch), as support/Bitmap reads it.
std::vector<std::uint8_t> EncodeBmp(const Raster& image, BmpKind kind);

}  // namespace plumeta::ink
