#pragma once

#include <QImage>

#include "platform/Picture.h"

namespace plumeta {

// A picture decoded by Qt's image readers.
class QtPicture : public Picture {
 public:
  explicit QtPicture(QImage image) : image_(std::move(image)) {}
  std::int32_t Width() const override { return image_.width(); }
  std::int32_t Height() const override { return image_.height(); }
  // Returns the decoded image, for the window's image box.
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

// Decodes image bytes of any format Qt reads (BMP, PNG, JPEG, ...).
class QtPictureLoader : public PictureLoader {
 public:
  // Returns the picture, or nothing when Qt reads no image from the bytes.
  std::shared_ptr<Picture> Load(const std::vector<std::uint8_t>& bytes) override;
};

}  // namespace plumeta
