#pragma once

#include <cstddef>
#include <cstdint>

namespace plumeta::ink {

// Draws black, round-capped and round-joined thick polylines onto 32-bit pixels (0xAARRGGBB
// rows, as QImage::Format_RGB32 keeps them). Pixel (i, j) is centred on the point (i, j). Lines
// are rasterised row span by row span, which keeps a signature of thousands of short segments
// cheap. Without anti-aliasing a pixel is inked when its centre lies within half the pen width
// of the line; with it, coverage falls off over one pixel at the edge and overlapping lines take
// the larger coverage. Anti-aliased ink darkens: each colour channel keeps the smaller of its value
// and 255 less the coverage (alpha stays), which on white paper is the plain blend of black by
// coverage.
class InkCanvas {
 public:
  // The row loops that draw anti-aliased ink: those for the widest vectors the processor has, or
  // those for vectors of at most 256 bits (both give the same picture).
  enum class Vectors { kWidest, kAtMost256 };

  InkCanvas(std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::ptrdiff_t stride_pixels,
            double pen_width, bool antialias, Vectors vectors = Vectors::kWidest);

  // One stroke: n points as x0, y0, x1, y1, ...; one point draws a dot.
  void Polyline(const double* xy, std::size_t n);

 private:
  std::uint32_t* pixels_;
  std::int32_t width_;
  std::int32_t height_;
  std::ptrdiff_t stride_;
  double radius_;
  bool antialias_;
  bool wide_vectors_;  // anti-aliased ink with the 512-bit row loops
};

}  // namespace plumeta::ink
