#pragma once

#include <cstdint>
#include <vector>

#include "ink/Raster.h"

namespace plumeta::ink {

// A baseline JPEG file (JFIF 1.01, 96 dots an inch) of the picture's grey values (GreyOf), one
// component: the ink's pictures are grey, and one component is a third of the work and of the
// file. `quality` (held within 1 and 100) scales the standard's luminance table as the common
// encoders do (50 keeps it, 100 makes it all ones); the standard's Huffman tables. The transform
// is in integers, so the bytes are the same on every platform.
std::vector<std::uint8_t> EncodeJpeg(const Raster& image, std::int32_t quality);

}  // namespace plumeta::ink
