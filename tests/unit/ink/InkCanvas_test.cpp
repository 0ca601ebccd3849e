#include "adapters/linux/ink/InkCanvas.h"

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
std::vector<std::vector<double>> RandomStrokes(std::mt19937& rng) {
  std::uniform_real_distribution<double> x(-10, kW + 10), y(-10, kH + 10);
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
    canvas.Finish();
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
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    const auto strokes = RandomStrokes(rng);
    const double pen = 1 + (round % 8);
    std::vector<std::uint32_t> pixels(kW * kH, kWhite);
    InkCanvas canvas(pixels.data(), kW, kH, kW, pen, true);
    for (const auto& xy : strokes) canvas.Polyline(xy.data(), xy.size() / 2);
    canvas.Finish();
    for (int j = 0; j < kH; ++j) {
      for (int i = 0; i < kW; ++i) {
        const double cover = std::clamp(pen / 2 + 0.5 - Distance(strokes, i, j), 0.0, 1.0);
        const std::uint32_t p = pixels[j * kW + i];
        const int grey = static_cast<int>(p & 255u);
        ASSERT_EQ(p >> 8 & 0xFFFFu, static_cast<std::uint32_t>(grey * 257)) << "not grey";
        ASSERT_NEAR(grey, 255 - cover * 255, 1.01) << "round " << round << " pixel " << i << "," << j;
      }
    }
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
  canvas.Finish();
  for (int j = 0; j < kH; ++j)
    for (int i = kW; i < kStride; ++i) ASSERT_EQ(pixels[j * kStride + i], 0x12345678u) << i << "," << j;
}

}  // namespace
}  // namespace plumeta::ink
