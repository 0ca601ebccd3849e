/*
 * Turns an LCD plane into a QImage by copying the raster LcdPicture makes, four bytes per pixel,
 * row by row into an image that owns its pixels.
 */
#include "adapters/qt/pad/LcdImage.h"

#include <cstring>

#include "pad/PadWindowLook.h"

namespace plumeta::pad {

QImage LcdImage(const LcdMemory& lcd, LcdMemory::Plane plane, int scale, bool inverse) {
  const ink::Raster picture = LcdPicture(lcd, plane, scale, inverse);
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(image.scanLine(y), picture.Row(y), static_cast<std::size_t>(picture.width) * 4);
  }
  return image;
}

}  // namespace plumeta::pad
