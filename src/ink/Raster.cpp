/*
 * Builds white pictures and does two per-pixel jobs on them: turning a row into grey values, built
 * for several processor levels, and darkening a picture by a text's coverage, clipped to the
 * picture.
 */
#include "ink/Raster.h"

#include <algorithm>
#include <new>
#include <string>

#include "ink/InkError.h"
#include "ink/ProcessorVersions.h"

namespace plumeta::ink {

Raster Raster::White(std::int32_t width, std::int32_t height) {
  Raster r;
  try {
    // Negative sides count as zero, so the pixel vector is empty. The product is taken in size_t
    // so it cannot overflow 32 bits first: 50000 × 50000 asks for 2.5e9 pixels.
    r.pixels.assign(
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
        0xFFFFFFFFu);
  } catch (const std::bad_alloc&) {
    // A failed allocation is turned into InkError, so callers catch one error type.
    throw InkError("out of memory for an image of " + std::to_string(width) + " x " + std::to_string(height));
  }
  r.width = width;
  r.height = height;
  return r;
}

INK_CLONES_256
void GreyRow(const std::uint32_t* pixels, std::int32_t count, std::uint8_t* grey) {
  for (std::int32_t i = 0; i < count; ++i) grey[i] = GreyOf(pixels[i]);
}

void BlendText(Raster& raster, const TextPicture& text, std::int32_t x, std::int32_t y, std::uint8_t ink) {
  // The box is cut to the picture in 64-bit arithmetic, so y + text.height cannot overflow. A text
  // wholly outside gives top >= bottom or left >= right, and nothing is visited.
  const std::int32_t top = std::max(y, 0),
                     bottom = std::min<std::int64_t>(std::int64_t{y} + text.height, raster.height);
  const std::int32_t left = std::max(x, 0),
                     right = std::min<std::int64_t>(std::int64_t{x} + text.width, raster.width);
  for (std::int32_t j = top; j < bottom; ++j) {
    std::uint32_t* row = raster.Row(j);
    for (std::int32_t i = left; i < right; ++i) {
      const std::uint32_t c = text.At(i - x, j - y);
      // Zero coverage leaves the pixel exactly as it was.
      if (c == 0) continue;
      std::uint32_t pixel = row[i];
      std::uint32_t out = pixel & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t v = (pixel >> shift) & 0xFF;
        // The darkening rounds to nearest: v = 255, ink = 0, c = 128 gives 255 - (32640 + 127) /
        // 255 = 255 - 128 = 127. A channel at or below ink keeps its value.
        const std::uint32_t w = v > ink ? v - ((v - ink) * c + 127) / 255 : v;
        out |= w << shift;
      }
      row[i] = out;
    }
  }
}

}  // namespace plumeta::ink
