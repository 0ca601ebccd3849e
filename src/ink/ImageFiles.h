#pragma once

#include <cstdint>
#include <vector>

#include "ink/Ink.h"
#include "ink/Raster.h"
#include "ink/SignatureRenderer.h"
#include "platform/Fonts.h"

namespace plumeta::ink {

// The bytes of an image file of the ink in a format code, written by our own encoders (the same
// bytes on every platform):
//   0 BMP 24-bit colour, 1 BMP 1-bit (black below grey 128), 2 BMP 8-bit grey,
//   3 JPEG quality 90, 4 JPEG quality 60 (grey, one component),
//   5 TIFF uncompressed, 6 TIFF LZW (8-bit RGB),
//   7 WMF and 8 EMF (vector files of polylines, MakeWmf / MakeEmf).
// Captions are drawn in `fonts` (none without). Throws InkError for an unknown code or a size
// outside the limits.
std::vector<std::uint8_t> EncodeImageFile(const Signature& sig, const RenderOptions& options,
                                          std::int32_t format, Fonts* fonts = nullptr);

// The bytes of a picture in a raster format code (0 to 6); throws InkError otherwise.
std::vector<std::uint8_t> EncodeRasterImage(const Raster& image, std::int32_t format);

}  // namespace plumeta::ink
