/*
 * Draws the virtual pad's LCD as a picture and chooses where the pad's window goes. LcdPicture
 * expands each LCD pixel into a square of screen pixels in the pad's two colours, and LcdScale
 * picks that square's size from the LCD's width. PlaceBeside tries scales from large to small and
 * four sides of the capture window. It uses Inside to pull each candidate onto the screen, and
 * Covered and Contains to judge the result. Edge sums are widened to 64 bits so large coordinates
 * do not overflow.
 */
#include "pad/PadWindowLook.h"

#include <algorithm>

namespace plumeta::pad {
namespace {

// The area of the part of `a` that `b` covers.
std::int64_t Covered(const Rect& a, const Rect& b) {
  const std::int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const std::int64_t right = std::min(std::int64_t{a.x} + a.w, std::int64_t{b.x} + b.w);
  const std::int64_t bottom = std::min(std::int64_t{a.y} + a.h, std::int64_t{b.y} + b.h);
  // Rectangles that only touch or are apart give zero: a = {0,0,10,10} and b = {10,0,5,5} give
  // left 10, right 10, area 0.
  return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         std::int64_t{inner.x} + inner.w <= std::int64_t{outer.x} + outer.w &&
         std::int64_t{inner.y} + inner.h <= std::int64_t{outer.y} + outer.h;
}

// `r` moved, as little as it takes, to lie inside `screen` where it fits.
Rect Inside(Rect r, const Rect& screen) {
  // Clamps x into [screen.x, screen.x + screen.w - r.w]. When r is wider than the screen, the
  // upper bound falls below screen.x and the max wins, so r sits at the left edge and still
  // overhangs.
  r.x = std::max(screen.x, std::min(r.x, screen.x + screen.w - r.w));
  r.y = std::max(screen.y, std::min(r.y, screen.y + screen.h - r.h));
  return r;
}

}  // namespace

ink::Raster LcdPicture(const LcdMemory& lcd, LcdMemory::Plane plane, int scale, bool inverse) {
  scale = std::clamp(scale, 1, 16);
  const std::uint32_t on = inverse ? kLcdLight : kLcdDark;
  const std::uint32_t off = inverse ? kLcdDark : kLcdLight;
  ink::Raster picture;
  // An LCD of width or height 0 still yields a 1 x 1 picture of the off colour, because the loops
  // below then do nothing.
  picture.width = std::max(lcd.Width() * scale, 1);
  picture.height = std::max(lcd.Height() * scale, 1);
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                        off);
  for (int y = 0; y < lcd.Height(); ++y) {
    for (int x = 0; x < lcd.Width(); ++x) {
      if (!lcd.Pixel(plane, x, y)) continue;
      // LCD pixel (x, y) fills rows y*scale to y*scale+scale-1, starting at column x*scale. For
      // example, at scale 3 pixel (2, 1) fills columns 6 to 8 of rows 3 to 5.
      for (int dy = 0; dy < scale; ++dy) std::fill_n(picture.Row(y * scale + dy) + x * scale, scale, on);
    }
  }
  return picture;
}

// A 320-wide LCD gives 960/320 = 3, a 240-wide gives 4, and a 1280-wide gives 0, raised to 1.
// Width 0 counts as 1, giving 960, clamped to 4.
int LcdScale(const PadModel& model) { return std::clamp(960 / std::max(model.lcd_width, 1), 1, 4); }

Placement PlaceBeside(const Rect& screen, const Rect& capture, int lcd_width, int lcd_height, int scale,
                      int frame_left, int frame_top, int frame_right, int frame_bottom) {
  Placement best;
  std::int64_t least = -1;
  // The largest scale is tried first, and the first candidate that is clear of capture and wholly
  // on screen wins at once.
  for (int s = std::max(scale, 1); s >= 1; --s) {
    const int w = lcd_width * s + frame_left + frame_right;
    const int h = lcd_height * s + frame_top + frame_bottom;
    // The four sides are right, left, below and above, each aligned to capture's top or left edge
    // and kPadWindowGap away.
    const Rect candidates[] = {Rect{capture.x + capture.w + kPadWindowGap, capture.y, w, h},
                               Rect{capture.x - kPadWindowGap - w, capture.y, w, h},
                               Rect{capture.x, capture.y + capture.h + kPadWindowGap, w, h},
                               Rect{capture.x, capture.y - kPadWindowGap - h, w, h}};
    for (const Rect& wanted : candidates) {
      const Rect there = Inside(wanted, screen);
      const std::int64_t covered = Covered(there, capture);
      // Inside may pull a candidate back over capture, so coverage is measured after the move;
      // Contains rejects a window larger than the screen even when it covers nothing.
      if (covered == 0 && Contains(screen, there)) return Placement{s, there.x, there.y, true};
      // The fallback is recorded only at scale 1 and replaced only on strictly less coverage, so
      // ties keep the earlier side.
      if (s == 1 && (least < 0 || covered < least)) {
        least = covered;
        best = Placement{1, there.x, there.y, false};
      }
    }
  }
  // best is always set, because scale 1 is always tried and least starts at -1; here it has clear
  // false.
  return best;
}

}  // namespace plumeta::pad
