#pragma once

#include <cmath>
#include <cstdint>

#include "ink/Ink.h"

namespace plumeta::testing_support {

// A busy signature on a 2000 x 600 tablet: 2,000 points in twenty strokes of a
// looping line, 8 ms apart.
inline ink::Signature TwoThousandPoints() {
  ink::Signature sig;
  sig.logical_width = 2000;
  sig.logical_height = 600;
  for (int i = 0; i < 2000; ++i) {
    if (i % 100 == 0) sig.strokes.emplace_back();
    const double a = i * 0.05;
    sig.strokes.back().points.push_back(
        ink::InkPoint{static_cast<std::int32_t>(100 + i * 0.9 + 60 * std::cos(a * 3)),
                      static_cast<std::int32_t>(300 + 200 * std::sin(a)), i * 8});
  }
  return sig;
}

}  // namespace plumeta::testing_support
