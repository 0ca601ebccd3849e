/*
 * Stores each LCD plane as one byte per pixel, row by row, holding 0 or 1. Every drawing call
 * first cuts its rectangle to the LCD through Clip, which intersects in 64-bit arithmetic. Clear,
 * Complement, the copy and Draw then walk only the clipped rectangle, so an empty result runs no
 * loop. Line walks its own Bresenham path and tests each pixel against the clipped rectangle.
 */
#include "pad/LcdMemory.h"

#include <algorithm>
#include <cstdlib>

namespace plumeta::pad {

Rect Intersect(const Rect& a, const Rect& b) {
  // Any empty input gives an empty result; for example, {0,0,10,10} and {5,5,10,10} meet in
  // {5,5,5,5}.
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return Rect{};
  const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
  const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
  // Right and bottom edges are summed in 64 bits, so an x + w beyond the 32-bit range cannot wrap.
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{a.x} + a.w, std::int64_t{b.x} + b.w);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{a.y} + a.h, std::int64_t{b.y} + b.h);
  if (right <= left || bottom <= top) return Rect{};
  return Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
              static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

// Negative sizes become 0, which leaves both planes empty and makes every clipped rectangle empty.
LcdMemory::LcdMemory(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      display_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      background_(display_.size(), 0) {}

Rect LcdMemory::Clip(const Rect& r) const { return Intersect(r, Bounds()); }

bool LcdMemory::Pixel(Plane plane, std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return Bits(plane)[Index(x, y)] != 0;
}

void LcdMemory::SetPixel(Plane plane, std::int32_t x, std::int32_t y, bool on) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Bits(plane)[Index(x, y)] = on ? 1 : 0;
}

void LcdMemory::Clear(Plane plane, const Rect& r) {
  const Rect c = Clip(r);
  auto& bits = Bits(plane);
  for (std::int32_t y = c.y; y < c.y + c.h; ++y) {
    std::fill_n(bits.begin() + static_cast<std::ptrdiff_t>(Index(c.x, y)), c.w, std::uint8_t{0});
  }
}

void LcdMemory::Complement(Plane plane, const Rect& r) {
  const Rect c = Clip(r);
  auto& bits = Bits(plane);
  for (std::int32_t y = c.y; y < c.y + c.h; ++y) {
    // Pixels hold only 0 or 1, so XOR with 1 flips each one.
    for (std::int32_t x = c.x; x < c.x + c.w; ++x) bits[Index(x, y)] ^= 1;
  }
}

void LcdMemory::CopyBackgroundToDisplay(const Rect& r) {
  const Rect c = Clip(r);
  for (std::int32_t y = c.y; y < c.y + c.h; ++y) {
    const auto from = background_.begin() + static_cast<std::ptrdiff_t>(Index(c.x, y));
    std::copy(from, from + c.w, display_.begin() + static_cast<std::ptrdiff_t>(Index(c.x, y)));
  }
}

void LcdMemory::ClearAll() {
  std::fill(display_.begin(), display_.end(), std::uint8_t{0});
  std::fill(background_.begin(), background_.end(), std::uint8_t{0});
}

void LcdMemory::Draw(Plane plane, std::int32_t x, std::int32_t y, const LcdBitmap& bitmap, const Rect& clip) {
  // Intersecting the clipped clip with the bitmap's rectangle at (x, y) keeps px - x and py - y
  // inside the bitmap.
  const Rect target = Intersect(Clip(clip), Rect{x, y, bitmap.width, bitmap.height});
  auto& bits = Bits(plane);
  for (std::int32_t py = target.y; py < target.y + target.h; ++py) {
    for (std::int32_t px = target.x; px < target.x + target.w; ++px) {
      if (bitmap.At(px - x, py - y)) bits[Index(px, py)] = 1;
    }
  }
}

void LcdMemory::Line(Plane plane, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     const Rect& clip) {
  const Rect c = Clip(clip);
  // Endpoints far off the LCD draw nothing, which keeps the walk short.
  auto near = [&](std::int32_t px, std::int32_t py) {
    // With a 320-wide LCD, an x from -320 to 639 counts as near.
    return px >= -width_ && py >= -height_ && px < 2 * width_ && py < 2 * height_;
  };
  if (!near(x0, y0) || !near(x1, y1)) return;
  // Bresenham over 64-bit steps, so no coordinate can overflow.
  std::int64_t x = x0, y = y0;
  // dy is kept negative, as this error form of Bresenham expects.
  const std::int64_t dx = std::llabs(std::int64_t{x1} - x0), dy = -std::llabs(std::int64_t{y1} - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  std::int64_t err = dx + dy;
  // Each step moves x, y or both, so at most dx - dy + 1 plotted points reach the end; the guard
  // caps the loop there.
  for (std::int64_t guard = 0; guard <= dx - dy; ++guard) {
    if (c.Contains(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) {
      Bits(plane)[Index(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))] = 1;
    }
    // Breaking only after plotting keeps the end point in the line.
    if (x == x1 && y == y1) break;
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace plumeta::pad
