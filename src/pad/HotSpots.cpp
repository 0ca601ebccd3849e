/*
 * Keeps hot spots in a short list, looking each one up by id when it is added or hit.
 */
#include "pad/HotSpots.h"

namespace plumeta::pad {

void HotSpots::Add(std::int32_t id, const Rect& area) {
  for (auto& s : spots_) {
    if (s.id == id) {
      s.area = area;
      return;
    }
  }
  // A new id past the limit is dropped, but ids already present still update.
  if (spots_.size() < kMaxSpots) spots_.push_back(Spot{id, area});
}

bool HotSpots::Hit(std::int32_t id, std::int32_t x, std::int32_t y) const {
  for (const auto& s : spots_) {
    if (s.id == id) return s.area.Contains(x, y);
  }
  return false;
}

}  // namespace plumeta::pad
