#pragma once

#include <QImage>

#include "pad/LcdMemory.h"

namespace plumeta::pad {

// Returns one memory of the LCD as a picture, each LCD pixel a square of
// `scale` pixels (at least 1): set pixels dark, clear pixels light, or the
// other way round when `inverse`.
QImage LcdImage(const LcdMemory& lcd, LcdMemory::Plane plane, int scale, bool inverse = false);

}  // namespace plumeta::pad
