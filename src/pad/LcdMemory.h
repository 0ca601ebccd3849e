#pragma once

#include <cstdint>
#include <vector>

#include "pad/PadModel.h"

namespace plumeta::pad {

// A 1-bit picture: a pixel is set (dark on the LCD) or clear.
struct LcdBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, 1 = set
  bool At(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] != 0;
  }
};

// The two memories of a pad's LCD: the display, which the signer sees, and the
// background memory of the same size, which shows only when a refresh copies a
// part of it to the display. Every rectangle is clipped to the LCD; a
// rectangle outside it, or with a width or height of 0 or less, touches nothing.
class LcdMemory {
 public:
  enum class Plane { kDisplay, kBackground };

  LcdMemory(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // Returns whether a pixel is set; false outside the LCD.
  bool Pixel(Plane plane, std::int32_t x, std::int32_t y) const;
  // Sets or clears one pixel; nothing outside the LCD.
  void SetPixel(Plane plane, std::int32_t x, std::int32_t y, bool on);

  // Clears every pixel of the rectangle.
  void Clear(Plane plane, const Rect& r);
  // Complements every pixel of the rectangle.
  void Complement(Plane plane, const Rect& r);
  // Copies the rectangle of background memory to the display.
  void CopyBackgroundToDisplay(const Rect& r);
  // Clears both memories.
  void ClearAll();

  // Sets the pixels of the bitmap's set pixels at (x, y), keeping others; only
  // inside `clip` (clipped to the LCD as well).
  void Draw(Plane plane, std::int32_t x, std::int32_t y, const LcdBitmap& bitmap, const Rect& clip);
  // Sets the pixels of a straight line between two points (both included);
  // a line with an end far outside the LCD (beyond its own size) draws nothing.
  void Line(Plane plane, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
            const Rect& clip);

  // The whole LCD as a rectangle.
  Rect Bounds() const { return Rect{0, 0, width_, height_}; }

 private:
  // The rectangle cut to the LCD; empty when nothing is left.
  Rect Clip(const Rect& r) const;
  std::vector<std::uint8_t>& Bits(Plane plane) { return plane == Plane::kDisplay ? display_ : background_; }
  const std::vector<std::uint8_t>& Bits(Plane plane) const {
    return plane == Plane::kDisplay ? display_ : background_;
  }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint8_t> display_;
  std::vector<std::uint8_t> background_;
};

// Returns the part of `a` that also lies in `b`; empty (w = h = 0) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace plumeta::pad
