/*
 * Counts and compares pen data; equality is field by field, including timestamps and the logical
 * size.
 */
#include "ink/Ink.h"

namespace plumeta::ink {

std::int32_t Signature::PointCount() const {
  std::int64_t n = 0;
  for (const Stroke& s : strokes) n += static_cast<std::int64_t>(s.points.size());
  // Sums in 64 bits so a huge total cannot overflow, then clamps it to INT32_MAX.
  return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
}

bool Signature::Empty() const { return PointCount() == 0; }

bool operator==(const InkPoint& a, const InkPoint& b) { return a.x == b.x && a.y == b.y && a.t_ms == b.t_ms; }
bool operator==(const Stroke& a, const Stroke& b) { return a.points == b.points; }
bool operator==(const Signature& a, const Signature& b) {
  return a.logical_width == b.logical_width && a.logical_height == b.logical_height && a.strokes == b.strokes;
}

}  // namespace plumeta::ink
