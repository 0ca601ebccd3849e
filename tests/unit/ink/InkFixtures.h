#pragma once

#include <cmath>
#include <cstdint>

#include "ink/Ink.h"

namespace plumeta::ink::testing {

// Strokes covering what the text forms must keep: negative coordinates, a one-point
// stroke, an empty stroke, large times and jumps between strokes.
inline Signature SampleSignature() {
  Signature sig;
  sig.logical_width = 2000;
  sig.logical_height = 600;
  sig.strokes.push_back(Stroke{{{10, 20, 0}, {15, 22, 7}, {-3, 599, 15}, {1999, 0, 22}}});
  sig.strokes.push_back(Stroke{{{1000, 300, 400}}});
  sig.strokes.push_back(Stroke{{{-1000000, 1000000, 2147483647}, {1000000, -1000000, 2147483647}}});
  sig.strokes.push_back(Stroke{});
  return sig;
}

// A wavy signature of `points` points in strokes of 100 points on a 2000 x 600 tablet.
inline Signature WavySignature(int points) {
  Signature sig;
  sig.logical_width = 2000;
  sig.logical_height = 600;
  for (int i = 0; i < points; ++i) {
    if (i % 100 == 0) sig.strokes.emplace_back();
    const double a = i * 0.05;
    sig.strokes.back().points.push_back(InkPoint{static_cast<std::int32_t>(100 + i * 1800.0 / points),
                                                 static_cast<std::int32_t>(300 + 200 * std::sin(a)), i * 8});
  }
  return sig;
}

}  // namespace plumeta::ink::testing
