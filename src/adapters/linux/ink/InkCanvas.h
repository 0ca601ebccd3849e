#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plumeta::ink {

// Draws black, round-capped and round-joined thick polylines onto 32-bit pixels (0xAARRGGBB
// rows, as QImage::Format_RGB32 keeps them). Pixel (i, j) is centred on the point (i, j). Lines
// are rasterised row span by row span, which keeps a signature of thousands of short segments
// cheap. Without anti-aliasing a pixel is inked when its centre lies within half the pen width
// of the line; with it, coverage falls off over one pixel at the edge and overlapping lines take
// the larger coverage, blended in by Finish().
class InkCanvas {
 public:
  InkCanvas(std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::ptrdiff_t stride_pixels,
            double pen_width, bool antialias);

  // One stroke: n points as x0, y0, x1, y1, ...; one point draws a dot.
  void Polyline(const double* xy, std::size_t n);

  // Blends the anti-aliased coverage into the pixels (nothing to do without anti-aliasing).
  void Finish();

 private:
  struct Segment;
  // kSolid: ink pixels within the radius; kCore: full coverage within radius - 0.5;
  // kRim: measured coverage within radius + 0.5 where not yet full.
  enum class Pass { kSolid, kCore, kRim };
  void Draw(const Segment& s, bool start_cap, Pass pass);

  std::uint32_t* pixels_;
  std::int32_t width_;
  std::int32_t height_;
  std::ptrdiff_t stride_;
  double radius_;
  bool antialias_;
  std::vector<std::uint8_t> coverage_;                        // anti-aliasing only
  std::vector<std::pair<std::int32_t, std::int32_t>> dirty_;  // per row: first and last column touched
};

}  // namespace plumeta::ink
