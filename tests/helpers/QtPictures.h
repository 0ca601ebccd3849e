#pragma once

// Our pictures as Qt's images and back, for the tests on Qt.

#include <QImage>
#include <QString>
#include <cstring>
#include <optional>
#include <string>

#include "helpers/GoldenPicture.h"
#include "ink/Raster.h"

namespace plumeta::testing_support {

inline ink::Raster ToRaster(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  ink::Raster r;
  r.width = rgb.width();
  r.height = rgb.height();
  r.pixels.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
  for (int y = 0; y < r.height; ++y) std::memcpy(r.Row(y), rgb.constScanLine(y), std::size_t(r.width) * 4);
  return r;
}

inline QImage ToQImage(const ink::Raster& r) {
  QImage image(r.width, r.height, QImage::Format_RGB32);
  for (int y = 0; y < r.height; ++y) std::memcpy(image.scanLine(y), r.Row(y), std::size_t(r.width) * 4);
  return image;
}

// The Linux goldens: the PNG files without a suffix, read and written by Qt, compared exactly.
inline GoldenPlatform QtGoldens() {
  GoldenPlatform g;
  g.read = [](const std::string& path) -> std::optional<ink::Raster> {
    const QImage image(QString::fromStdString(path));
    if (image.isNull()) return std::nullopt;
    return ToRaster(image);
  };
  g.write = [](const std::string& path, const ink::Raster& picture) {
    return ToQImage(picture).save(QString::fromStdString(path), "PNG");
  };
  return g;
}

}  // namespace plumeta::testing_support
