#pragma once

#include <cstdint>

#include "ink/Raster.h"
#include "pad/LcdMemory.h"
#include "pad/PadModel.h"

namespace plumeta::pad {

// How the virtual pad's window looks and where it stands, the same on every
// platform: the LCD in the pad's colours, its scale, and its place beside a
// capture window.

// The LCD's colours: a set pixel dark, a clear one light (the other way round when inverted).
inline constexpr std::uint32_t kLcdDark = 0xFF1E261E;
inline constexpr std::uint32_t kLcdLight = 0xFFC8D8B8;

// Returns one memory of the LCD as a picture, each LCD pixel a square of
// `scale` pixels (1 to 16): set pixels dark, clear pixels light, or the other
// way round when `inverse`. An LCD of no size gives a 1 x 1 picture.
ink::Raster LcdPicture(const LcdMemory& lcd, LcdMemory::Plane plane, int scale, bool inverse = false);

// The screen pixels per LCD pixel of a model with an LCD: the LCD about 960
// pixels wide, at least 1 and at most 4.
int LcdScale(const PadModel& model);

// Where a pad window goes beside a capture window, in screen pixels (left, top,
// width, height; right and bottom are exclusive).
struct Placement {
  int scale = 1;          // screen pixels per LCD pixel
  int left = 0, top = 0;  // of the window's frame
  bool clear = false;     // whether it stays clear of the capture window
};

// Chooses the largest scale from `scale` down to 1 at which the pad's frame
// (the LCD of `lcd_width` x `lcd_height` scaled, plus the frame's edges)
// fits on `screen` beside `capture` (right, left, below, above, in that
// order, `kPadWindowGap` away and moved onto the screen as little as it
// takes); at none, scale 1 in the place that covers the least of it.
inline constexpr int kPadWindowGap = 12;
Placement PlaceBeside(const Rect& screen, const Rect& capture, int lcd_width, int lcd_height, int scale,
                      int frame_left, int frame_top, int frame_right, int frame_bottom);

}  // namespace plumeta::pad
