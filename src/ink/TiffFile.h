#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ink/Raster.h"

namespace plumeta::ink {

enum class TiffCompression { kNone, kLzw };

// A baseline TIFF 6.0 file of the picture: little-endian, one image of 8-bit RGB samples in
// strips of about 64 KiB, uncompressed or LZW, 96 dots an inch.
std::vector<std::uint8_t> EncodeTiff(const Raster& image, TiffCompression compression);

// Appends the bytes compressed as TIFF 6.0's LZW (section 13): a Clear code first, codes of 9 to
// 12 bits packed most significant bit first, the code width growing one code early, a Clear code
// whenever the table is full, and EndOfInformation last.
void AppendLzw(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

}  // namespace plumeta::ink
