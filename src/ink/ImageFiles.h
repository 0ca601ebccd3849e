#pragma once

#include <cstdint>
#include <vector>

#include "ink/Ink.h"
#include "ink/SignatureRenderer.h"

namespace plumeta::ink {

// The bytes of an image file of the ink in a format code:
//   0 BMP 24-bit colour, 1 BMP 1-bit monochrome, 2 BMP 8-bit grey,
//   3 JPEG quality 90, 4 JPEG quality 60, 5 TIFF uncompressed, 6 TIFF LZW,
//   7 WMF and 8 EMF (vector files of polylines, MakeWmf / MakeEmf).
// Throws InkError for an unknown code, a size outside the limits or a failing image writer.
std::vector<std::uint8_t> EncodeImageFile(const Signature& sig, const RenderOptions& options,
                                          std::int32_t format);

// The bytes of a raster image in a raster format code (0 to 6); throws InkError otherwise.
std::vector<std::uint8_t> EncodeRasterImage(const QImage& image, std::int32_t format);

}  // namespace plumeta::ink
