#pragma once

#include <filesystem>
#include <optional>

#include "ink/Raster.h"

namespace plumeta::adapters {

// Writes a picture as a PNG file of 8-bit RGB (the pixels' fourth byte is
// left out), compressed with zlib; returns whether the whole file was written.
bool WritePng(const std::filesystem::path& path, const ink::Raster& picture);

// Reads a PNG file of 8 bits a channel (grey, RGB, a palette, with or without
// alpha; not interlaced) into 0xFFRRGGBB pixels, alpha left out; nothing for
// any other file. At most 25,000,000 pixels.
std::optional<ink::Raster> ReadPng(const std::filesystem::path& path);

}  // namespace plumeta::adapters
