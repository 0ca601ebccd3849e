#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plumeta {

// A decoded picture that a window's image box can show.
class Picture {
 public:
  virtual ~Picture() = default;
  // Returns the picture's width in pixels.
  virtual std::int32_t Width() const = 0;
  // Returns the picture's height in pixels.
  virtual std::int32_t Height() const = 0;
};

// Decodes the bytes of an image file into a picture.
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  // Returns the picture held by the bytes, or nothing when they are no picture.
  virtual std::shared_ptr<Picture> Load(const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace plumeta
