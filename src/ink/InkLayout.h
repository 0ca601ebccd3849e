#pragma once

#include <cstdint>

#include "ink/Ink.h"

namespace plumeta::ink {

// Where the ink lands in an image: image = logical * scale + offset, per axis.
struct InkLayout {
  double scale_x = 1;
  double scale_y = 1;
  double offset_x = 0;
  double offset_y = 0;

  double X(const InkPoint& p) const { return p.x * scale_x + offset_x; }
  double Y(const InkPoint& p) const { return p.y * scale_y + offset_y; }
};

// Justify mode 5: the ink's extent fills the image less the margins, keeping its aspect ratio,
// centred. The margins are in logical tablet units, scaled with the logical area to the image,
// and never leave less than one pixel. Any other mode: the logical tablet area fills the image
// (a logical size of 0 falls back to the ink's extent from the origin).
InkLayout LayOutInk(const Signature& sig, std::int32_t justify_mode, std::int32_t justify_x,
                    std::int32_t justify_y, std::int32_t width, std::int32_t height);

}  // namespace plumeta::ink
