/*
 * Computes the per-axis scale and offset that map logical ink coordinates to image pixels.
 * ExtentOf finds the bounding box of every point, and LogicalSize picks the logical size of each
 * axis. LayOutInk first stretches the logical area to the image, and in mode 5 with some ink it
 * swaps that for a uniform fit of the ink's extent, centred inside the margins.
 */
#include "ink/InkLayout.h"

#include <algorithm>
#include <limits>

namespace plumeta::ink {
namespace {

// The bounds start inverted so that the first point sets all four; `empty` stays true when there
// are no points at all.
struct Extent {
  std::int32_t min_x = std::numeric_limits<std::int32_t>::max();
  std::int32_t min_y = std::numeric_limits<std::int32_t>::max();
  std::int32_t max_x = std::numeric_limits<std::int32_t>::min();
  std::int32_t max_y = std::numeric_limits<std::int32_t>::min();
  bool empty = true;
};

Extent ExtentOf(const Signature& sig) {
  Extent e;
  for (const Stroke& s : sig.strokes) {
    for (const InkPoint& p : s.points) {
      e.min_x = std::min(e.min_x, p.x);
      e.min_y = std::min(e.min_y, p.y);
      e.max_x = std::max(e.max_x, p.x);
      e.max_y = std::max(e.max_y, p.y);
      e.empty = false;
    }
  }
  return e;
}

// The logical size of one axis: the tablet's, or the ink's reach from the origin when unknown.
double LogicalSize(std::int32_t logical, std::int32_t ink_max, bool ink_empty) {
  if (logical > 0) return logical;
  // With no logical width and ink reaching x = 999, the size is 1000. The fallback of 1 keeps the
  // division in LayOutInk finite.
  if (!ink_empty && ink_max > 0) return static_cast<double>(ink_max) + 1;
  return 1;
}

}  // namespace

InkLayout LayOutInk(const Signature& sig, std::int32_t justify_mode, std::int32_t justify_x,
                    std::int32_t justify_y, std::int32_t width, std::int32_t height) {
  const Extent e = ExtentOf(sig);
  const double lw = LogicalSize(sig.logical_width, e.max_x, e.empty);
  const double lh = LogicalSize(sig.logical_height, e.max_y, e.empty);
  InkLayout layout;
  layout.scale_x = width / lw;
  layout.scale_y = height / lh;
  if (justify_mode != 5 || e.empty) return layout;

  // The cap keeps at least one pixel inside: for a width of 100, the margin is at most 49.5,
  // leaving 1.
  const double max_margin_x = (width - 1) / 2.0;
  const double max_margin_y = (height - 1) / 2.0;
  const double margin_x = std::clamp(std::max(justify_x, 0) * layout.scale_x, 0.0, max_margin_x);
  const double margin_y = std::clamp(std::max(justify_y, 0) * layout.scale_y, 0.0, max_margin_y);
  const double inner_w = width - 2 * margin_x;
  const double inner_h = height - 2 * margin_y;
  const double ink_w = static_cast<double>(e.max_x) - e.min_x;
  const double ink_h = static_cast<double>(e.max_y) - e.min_y;
  double scale = 1;
  // A flat stroke scales by its one non-zero side; a single dot keeps the scale at 1 and is only
  // centred.
  if (ink_w > 0 && ink_h > 0) {
    scale = std::min(inner_w / ink_w, inner_h / ink_h);
  } else if (ink_w > 0) {
    scale = inner_w / ink_w;
  } else if (ink_h > 0) {
    scale = inner_h / ink_h;
  }
  layout.scale_x = layout.scale_y = scale;
  // The leftover room is split evenly: for a 200-wide inner area, ink 0..100 at scale 1 gives an
  // offset of 50.
  layout.offset_x = margin_x + (inner_w - ink_w * scale) / 2 - e.min_x * scale;
  layout.offset_y = margin_y + (inner_h - ink_h * scale) / 2 - e.min_y * scale;
  return layout;
}

}  // namespace plumeta::ink
