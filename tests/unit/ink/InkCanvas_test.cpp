#include "ink/InkCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace plumeta::ink {
namespace {

constexpr std::int32_t kW = 64;
constexpr std::int32_t kH = 40;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The distance from the pixel centre (i, j) to the nearest stroke.
double Distance(const std::vector<std::vector<double>>& strokes, int i, int j) {
  double d = 1e300;
  for (const auto& xy : strokes) {
    const std::size_t n = xy.size() / 2;
    if (n == 1) d = std::min(d, std::hypot(i - xy[0], j - xy[1]));
    for (std::size_t k = 1; k < n; ++k)
      d = std::min(d, DistanceToSegment(i, j, xy[2 * k - 2], xy[2 * k - 1], xy[2 * k], xy[2 * k + 1]));
  }
  return d;
}

// Random strokes with the cases the span arithmetic treats apart: dots, level and upright
// segments, repeated points, points far outside the canvas.
std::vector<std::vector<double>> RandomStrokes(std::mt19937& rng, int width = kW, int height = kH) {
  std::uniform_real_distribution<double> x(-10, width + 10), y(-10, height + 10);
  std::uniform_int_distribution<int> points(1, 6), kind(0, 5);
  std::vector<std::vector<double>> strokes;
  for (int s = 0; s < 3; ++s) {
    std::vector<double> xy{x(rng), y(rng)};
    const int n = points(rng);
    for (int k = 1; k < n; ++k) {
      const double px = xy[xy.size() - 2], py = xy.back();
      const int k_kind = kind(rng);
      if (k_kind == 0) {
        xy.insert(xy.end(), {x(rng), py});  // level
      } else if (k_kind == 1) {
        xy.insert(xy.end(), {px, y(rng)});  // upright
      } else if (k_kind == 2) {
        xy.insert(xy.end(), {px, py});  // repeated point
      } else if (k_kind == 3) {
        xy.insert(xy.end(), {px + 1e4, py - 3e3});  // far away
      } else {
        xy.insert(xy.end(), {x(rng), y(rng)});
      }
    }
    strokes.push_back(std::move(xy));
  }
  return strokes;
}

TEST(InkCanvasTest, InksExactlyThePixelsWithinHalfThePenWidth) {
  std::mt19937 rng(7);
  for (int round = 0; round < 150; ++round) {
    const auto strokes = RandomStrokes(rng);
    const double pen = 1 + (round % 12) * 0.75;
    std::vector<std::uint32_t> pixels(kW * kH, kWhite);
    InkCanvas canvas(pixels.data(), kW, kH, kW, pen, false);
    for (const auto& xy : strokes) canvas.Polyline(xy.data(), xy.size() / 2);
    for (int j = 0; j < kH; ++j) {
      for (int i = 0; i < kW; ++i) {
        const double d = Distance(strokes, i, j);
        if (std::abs(d - pen / 2) < 1e-6) continue;  // on the edge: either answer is right
        ASSERT_EQ(pixels[j * kW + i] != kWhite, d < pen / 2)
            << "round " << round << " pixel " << i << "," << j << " distance " << d << " pen " << pen;
      }
    }
  }
}

TEST(InkCanvasTest, AntiAliasedCoverageFallsOffOverOnePixel) {
  using Vectors = InkCanvas::Vectors;
  // Canvases and pens that take each way of drawing: whole boxes of short segments, row spans of
  // longer ones, spans with a filled middle (long segments, wide pens), rows narrower than the
  // row loops' runs; with the widest vectors and with 256-bit ones.
  const struct {
    int width, height, rounds;
    double pen, pen_step;
    Vectors vectors;
  } cases[] = {
      {kW, kH, 60, 1, 1, Vectors::kWidest},  {kW, kH, 60, 1, 1, Vectors::kAtMost256},
      {160, 90, 12, 2, 7, Vectors::kWidest}, {160, 90, 12, 2, 7, Vectors::kAtMost256},
      {5, kH, 30, 1, 1, Vectors::kWidest},   {20, 9, 30, 1, 1, Vectors::kAtMost256},
  };
  std::mt19937 rng(11);
  for (const auto& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      const auto strokes = RandomStrokes(rng, c.width, c.height);
      const double pen = c.pen + (round % 8) * c.pen_step;
      std::vector<std::uint32_t> pixels(c.width * c.height, kWhite);
      InkCanvas canvas(pixels.data(), c.width, c.height, c.width, pen, true, c.vectors);
      for (const auto& xy : strokes) canvas.Polyline(xy.data(), xy.size() / 2);
      for (int j = 0; j < c.height; ++j) {
        for (int i = 0; i < c.width; ++i) {
          const double cover = std::clamp(pen / 2 + 0.5 - Distance(strokes, i, j), 0.0, 1.0);
          const std::uint32_t p = pixels[j * c.width + i];
          const int grey = static_cast<int>(p & 255u);
          ASSERT_EQ(p, 0xFF000000u | grey * 0x010101u) << "not grey";
          ASSERT_NEAR(grey, 255 - cover * 255, 1.01)
              << c.width << " x " << c.height << " round " << round << " pixel " << i << "," << j;
        }
      }
    }
  }
}

TEST(InkCanvasTest, AntiAliasedInkKeepsTheDarkerOfPaperAndInkInEachChannel) {
  // Short segments, a long one (its middle is filled) and a dot, on tinted, half-transparent paper:
  // each colour channel is the smaller of the paper's and the ink's grey on white; alpha stays.
  constexpr int kWide = 160;
  const double xy[] = {5, 5, 20, 30, 28, 8, 150, 12};
  const double dot[] = {60, 34};
  constexpr std::uint32_t kPaper = 0x8020C080u;
  for (const auto vectors : {InkCanvas::Vectors::kWidest, InkCanvas::Vectors::kAtMost256}) {
    std::vector<std::uint32_t> white(kWide * kH, kWhite), tinted(kWide * kH, kPaper);
    for (auto* pixels : {&white, &tinted}) {
      InkCanvas canvas(pixels->data(), kWide, kH, kWide, 7, true, vectors);
      canvas.Polyline(xy, 4);
      canvas.Polyline(dot, 1);
    }
    int shaded = 0;
    for (int k = 0; k < kWide * kH; ++k) {
      const std::uint32_t grey = white[k] & 255u;
      shaded += grey > 0 && grey < 255;
      for (int shift = 0; shift < 32; shift += 8) {
        ASSERT_EQ(tinted[k] >> shift & 255u, std::min(kPaper >> shift & 255u, shift == 24 ? 255u : grey))
            << "pixel " << k % kWide << "," << k / kWide;
      }
    }
    EXPECT_GT(shaded, 200);
  }
}

TEST(InkCanvasTest, KeepsToItsRowsOnAPaddedImage) {
  // A stride wider than the image: the padding must stay untouched.
  constexpr int kStride = kW + 8;
  std::vector<std::uint32_t> pixels(kStride * kH, 0x12345678u);
  for (int j = 0; j < kH; ++j) std::fill_n(pixels.begin() + j * kStride, kW, kWhite);
  InkCanvas canvas(pixels.data(), kW, kH, kStride, 30, true);
  const double xy[] = {-100, -100, kW + 100, kH + 100, kW + 50, -20};
  canvas.Polyline(xy, 3);
  for (int j = 0; j < kH; ++j)
    for (int i = kW; i < kStride; ++i) ASSERT_EQ(pixels[j * kStride + i], 0x12345678u) << i << "," << j;
}

}  // namespace
}  // namespace plumeta::ink
