#pragma once

#include <cstdint>
#include <vector>

namespace plumeta::ink {

// One sample of the pen: logical tablet units, milliseconds since the first point of the signing.
struct InkPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t t_ms = 0;
};

// The points of one pen-down .. pen-up.
struct Stroke {
  std::vector<InkPoint> points;
};

// The pen data of one signing.
struct Signature {
  std::int32_t logical_width = 0;  // the tablet's logical size when captured
  std::int32_t logical_height = 0;
  std::vector<Stroke> strokes;

  // The number of points over all strokes.
  std::int32_t PointCount() const;
  // True when there is no point at all.
  bool Empty() const;
};

bool operator==(const InkPoint& a, const InkPoint& b);
bool operator==(const Stroke& a, const Stroke& b);
bool operator==(const Signature& a, const Signature& b);

}  // namespace plumeta::ink
