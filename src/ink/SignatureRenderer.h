#pragma once

#include <cstdint>
#include <string>

#include "ink/Ink.h"
#include "ink/Raster.h"
#include "platform/Fonts.h"

namespace plumeta::ink {

struct RenderOptions {
  std::int32_t justify_mode = 0;  // 0: the logical tablet area fills the image; 5: the ink's extent fills it
  // Margins for justify mode 5 in logical tablet units: on each side, justify_x / logical width of
  // the image's width, justify_y / logical height of its height.
  std::int32_t justify_x = 0;
  std::int32_t justify_y = 0;
  std::int32_t width = 1000;
  std::int32_t height = 350;
  std::int32_t pen_width = 10;
  bool antialias = false;
  bool image_time_stamp = false;  // draw time_stamp text into the image
  std::u16string time_stamp;
  std::u16string annotation;  // drawn when not empty
};

// Limits of the image size; larger or non-positive sizes are refused.
inline constexpr std::int32_t kMaxImageSide = 10000;
inline constexpr std::int64_t kMaxImagePixels = 25000000;

// Throws InkError when the options' image size is outside the limits.
void CheckImageSize(const RenderOptions& options);

// Black ink on a white image of the options' size, drawn by our own canvas (InkCanvas). The pen
// width is kept within 1 and the image's larger side. The captions (time stamp at the bottom left,
// annotation at the top left, in black, smoothed with the ink) are drawn in `fonts`' caption face;
// without fonts they are left out. Throws InkError for a size outside the limits.
Raster RenderSignature(const Signature& sig, const RenderOptions& options, Fonts* fonts = nullptr);

}  // namespace plumeta::ink
