#pragma once

#include <cstdint>
#include <string>

#include "ink/Ink.h"

namespace plumeta::testing_support {

// Returns the pen-data text of a signature within the limits, written out the plainest way:
// the yardstick for the fast writer. Mode 0 gives the plain form, any other the compact form.
inline std::string ReferencePenDataText(const ink::Signature& sig, int mode) {
  const auto delta = [](std::int64_t v) {
    std::uint64_t u =
        v < 0 ? (static_cast<std::uint64_t>(-(v + 1)) << 1) | 1u : static_cast<std::uint64_t>(v) << 1;
    std::string digits;
    for (; u >= 32; u >>= 5) digits += "WXYZabcdefghijklmnopqrstuvwxyz@_"[u % 32];
    return digits + "0123456789ABCDEFGHIJKLMNOPQRSTUV"[u];
  };
  std::string text = "PZ1;" + std::to_string(sig.logical_width) + ";" + std::to_string(sig.logical_height) +
                     (mode == 0 ? ";0;" : ";1;") + std::to_string(sig.strokes.size());
  ink::InkPoint prev;
  for (const ink::Stroke& stroke : sig.strokes) {
    text += ";" + std::to_string(stroke.points.size()) + ":";
    for (std::size_t k = 0; k < stroke.points.size(); ++k) {
      const ink::InkPoint& p = stroke.points[k];
      if (mode == 0) {
        if (k > 0) text += "/";
        text += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.t_ms);
      } else {
        text += delta(std::int64_t{p.x} - prev.x) + delta(std::int64_t{p.y} - prev.y) +
                delta(std::int64_t{p.t_ms} - prev.t_ms);
        prev = p;
      }
    }
  }
  return text;
}

}  // namespace plumeta::testing_support
