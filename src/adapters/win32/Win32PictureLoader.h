#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Picture.h"

namespace plumeta::adapters {

// A picture as 32-bit pixels, top row first (blue in the lowest byte, the
// fourth byte 0), ready for a device-independent bitmap of negative height.
class Win32Picture : public Picture {
 public:
  Win32Picture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint32_t> pixels_;
};

// Decodes the BMP files the program shows (the fingerprint image): an info
// header of 40 bytes or more, 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed
// or with bit fields, bottom-up or top-down. Nothing is read outside the
// bytes; at most 25,000,000 pixels.
class Win32PictureLoader : public PictureLoader {
 public:
  // Returns the picture, or nothing when the bytes are no BMP this reads.
  std::shared_ptr<Picture> Load(const std::vector<std::uint8_t>& bytes) override;
};

}  // namespace plumeta::adapters
