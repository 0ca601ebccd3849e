#include "adapters/qt/pad/LcdImage.h"

#include <algorithm>

namespace plumeta::pad {

QImage LcdImage(const LcdMemory& lcd, LcdMemory::Plane plane, int scale, bool inverse) {
  scale = std::clamp(scale, 1, 16);
  const QRgb dark = qRgb(0x1E, 0x26, 0x1E);
  const QRgb light = qRgb(0xC8, 0xD8, 0xB8);
  QImage image(std::max(lcd.Width() * scale, 1), std::max(lcd.Height() * scale, 1), QImage::Format_RGB32);
  image.fill(inverse ? dark : light);
  for (int y = 0; y < lcd.Height(); ++y) {
    for (int x = 0; x < lcd.Width(); ++x) {
      if (!lcd.Pixel(plane, x, y)) continue;
      for (int dy = 0; dy < scale; ++dy) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y * scale + dy));
        std::fill_n(row + x * scale, scale, inverse ? light : dark);
      }
    }
  }
  return image;
}

}  // namespace plumeta::pad
