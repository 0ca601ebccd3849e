#pragma once

#include <cstdint>
#include <vector>

#include "pad/PadModel.h"

namespace plumeta::pad {

// The touch areas registered on a pad's LCD, by id, in LCD pixels.
class HotSpots {
 public:
  // Most hot spots one pad keeps; further adds are ignored.
  static constexpr std::size_t kMaxSpots = 256;

  // Adds a hot spot; an id already present gets the new rectangle.
  void Add(std::int32_t id, const Rect& area);
  // Removes every hot spot.
  void Clear() { spots_.clear(); }
  // Returns whether a hot spot of that id holds the point.
  bool Hit(std::int32_t id, std::int32_t x, std::int32_t y) const;
  std::size_t Count() const { return spots_.size(); }

 private:
  struct Spot {
    std::int32_t id;
    Rect area;
  };
  std::vector<Spot> spots_;
};

}  // namespace plumeta::pad
