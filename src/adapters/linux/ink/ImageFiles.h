#pragma once

#include <cstdint>
#include <vector>

#include "adapters/linux/ink/Ink.h"
#include "adapters/linux/ink/SignatureRenderer.h"

namespace plumeta::ink {

// The bytes of an image file of the ink in a format code: 0-2 BMP, 3-4 JPEG, 5-6 TIFF,
// 7 WMF and 8 EMF (vector files of polylines). Throws InkError for an unknown code.
std::vector<std::uint8_t> EncodeImageFile(const Signature& sig, const RenderOptions& options,
                                          std::int32_t format);

}  // namespace plumeta::ink
