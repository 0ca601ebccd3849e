/*
 * Draws a signature into a fresh white raster. The size is checked, LayOutInk maps ink points to
 * image pixels, and each stroke is drawn as one polyline on InkCanvas. Captions are blended last,
 * so they lie over the ink.
 */
#include "ink/SignatureRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ink/InkCanvas.h"
#include "ink/InkError.h"
#include "ink/InkLayout.h"

namespace plumeta::ink {

void CheckImageSize(const RenderOptions& options) {
  // Each side must be 1 to 10000 and the product at most 25000000, taken in 64 bits. 10000 × 10000
  // passes the side test but has 100000000 pixels and is refused.
  if (options.width < 1 || options.height < 1 || options.width > kMaxImageSide ||
      options.height > kMaxImageSide || std::int64_t{options.width} * options.height > kMaxImagePixels) {
    throw InkError("image size " + std::to_string(options.width) + " x " + std::to_string(options.height) +
                   " is outside the limits (1 to " + std::to_string(kMaxImageSide) + " pixels a side, " +
                   std::to_string(kMaxImagePixels) + " pixels)");
  }
}

Raster RenderSignature(const Signature& sig, const RenderOptions& options, Fonts* fonts) {
  CheckImageSize(options);
  Raster image = Raster::White(options.width, options.height);

  const InkLayout layout = LayOutInk(sig, options.justify_mode, options.justify_x, options.justify_y,
                                     options.width, options.height);
  // The size check above makes the upper bound at least 1, as clamp requires. A pen width of 0
  // becomes 1; 50000 on a 1000 × 350 image becomes 1000.
  const double pen_width = std::clamp(options.pen_width, 1, std::max(options.width, options.height));
  // The row stride equals the width, matching Raster's rows, which have no gap.
  InkCanvas canvas(image.pixels.data(), options.width, options.height, options.width, pen_width,
                   options.antialias);
  std::vector<double> xy;
  for (const Stroke& stroke : sig.strokes) {
    // The buffer is reused across strokes and holds x, y pairs, so the polyline gets the point
    // count, not the buffer's size.
    xy.clear();
    for (const InkPoint& p : stroke.points) {
      xy.push_back(layout.X(p));
      xy.push_back(layout.Y(p));
    }
    canvas.Polyline(xy.data(), stroke.points.size());
  }

  const bool stamp = options.image_time_stamp && !options.time_stamp.empty();
  if (fonts != nullptr && (stamp || !options.annotation.empty())) {
    // The caption height follows the image: a height of 350 gives max(10, 21) = 21 pixels and a
    // margin of max(2, 5) = 5.
    const std::int32_t pixel_size = std::max(10, options.height / 16);
    const std::int32_t margin = std::max(2, pixel_size / 4);
    if (!options.annotation.empty()) {
      BlendText(image, fonts->Caption(options.annotation, pixel_size, options.antialias), margin, margin, 0);
    }
    if (stamp) {
      const TextPicture text = fonts->Caption(options.time_stamp, pixel_size, options.antialias);
      // The stamp's bottom sits a margin above the image's bottom edge. A text taller than the
      // image is clipped by BlendText.
      BlendText(image, text, margin, options.height - margin - text.height, 0);
    }
  }
  return image;
}

}  // namespace plumeta::ink
