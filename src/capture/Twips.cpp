/*
 * Converts a length in twips to whole pixels, raising the invalid-property-value error for a
 * length a form cannot take.
 */
#include "capture/Twips.h"

#include <cmath>

#include "automation/AutomationError.h"
#include "capture/Form.h"

namespace plumeta {

int TwipsToPixels(double twips, double twips_per_pixel, bool size) {
  if (!std::isfinite(twips) || !(twips_per_pixel > 0) || (size && twips < 0))
    Raise(err::kInvalidPropertyValue);
  // Rounds to the nearest pixel: 100 twips at 15 per pixel is 6.67, so 7.
  const double pixels = std::round(twips / twips_per_pixel);
  if (!(std::fabs(pixels) <= kMaxFormPixels)) Raise(err::kInvalidPropertyValue);
  return static_cast<int>(pixels);
}

}  // namespace plumeta
