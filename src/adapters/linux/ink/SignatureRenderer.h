#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "adapters/linux/ink/Ink.h"

namespace plumeta::ink {

struct RenderOptions {
  std::int32_t justify_mode = 0;  // 0: the logical tablet area fills the image; 5: the ink's extent fills it
  std::int32_t justify_x = 0;     // margins (image pixels) for justify mode 5
  std::int32_t justify_y = 0;
  std::int32_t width = 1000;
  std::int32_t height = 350;
  std::int32_t pen_width = 10;
  bool antialias = false;
  bool image_time_stamp = false;  // draw time_stamp text into the image
  std::u16string time_stamp;
  std::u16string annotation;  // drawn when not empty
};

// Black ink on a white image of the option's size.
QImage RenderSignature(const Signature& sig, const RenderOptions& options);

}  // namespace plumeta::ink
