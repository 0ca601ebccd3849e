/*
 * Decodes image bytes into a QtPicture through QImage, returning null for empty input, input too
 * long for Qt's int length, or bytes Qt cannot decode.
 */
#include "adapters/qt/QtPictureLoader.h"

#include <limits>

namespace plumeta {

std::shared_ptr<Picture> QtPictureLoader::Load(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return nullptr;
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull())
    return nullptr;
  return std::make_shared<QtPicture>(std::move(image));
}

}  // namespace plumeta
