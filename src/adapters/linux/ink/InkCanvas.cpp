#include "adapters/linux/ink/InkCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The row loops gain from wider vectors where the processor has them: such functions are built
// twice and the loader picks the version for the processor at hand (defined before their first
// use, as clang asks).
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
#define INK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define INK_VECTOR_CLONES
#endif

namespace plumeta::ink {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = 1e-9;
constexpr std::uint32_t kInk = 0xFF000000u;

// Plain comparisons (std::min and std::max return references, which keeps loops from vectorising).
constexpr double Smaller(double a, double b) { return a < b ? a : b; }
constexpr double Larger(double a, double b) { return a > b ? a : b; }

// std::ceil for values from 0 to below 2^31, without the library call on plain x86-64.
std::int32_t CeilOfNonNegative(double v) {
  const auto i = static_cast<std::int32_t>(v);
  return i < v ? i + 1 : i;
}

}  // namespace

struct InkCanvas::Segment {
  double ax, ay, bx, by;
  double ux, uy, len;  // unit direction and length (0 for a dot)
  // The band beside the segment, for X = x - ax and Y = j - ay, is
  //   0 <= X ux + Y uy <= len   and   -reach <= Y ux - X uy <= reach,
  // that is  p1 + k1 Y <= X <= q1 + k1 Y  and  k2 Y - w2 reach <= X <= k2 Y + w2 reach,
  // on the rows band_y0 <= Y <= band_y1 (which only bind for an upright segment or a dot).
  double k1 = 0, p1 = -kInf, q1 = kInf, k2 = 0, w2 = kInf, band_y0 = -kInf, band_y1 = kInf;
  bool level = false;  // then the band's rows are those within reach: |Y| <= reach

  Segment(double x0, double y0, double x1, double y1) : ax(x0), ay(y0), bx(x1), by(y1) {
    len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    if (len == 0) {  // a dot: no band
      band_y0 = kInf;
      band_y1 = -kInf;
      return;
    }
    ux = len > 0 ? (bx - ax) / len : 0;
    uy = len > 0 ? (by - ay) / len : 0;
    if (std::abs(ux) > kTiny) {
      k1 = -uy / ux;
      p1 = std::min(0.0, len / ux);
      q1 = std::max(0.0, len / ux);
    } else {
      band_y0 = std::min(0.0, len * uy);
      band_y1 = std::max(0.0, len * uy);
    }
    if (std::abs(uy) > kTiny) {
      k2 = ux / uy;
      w2 = std::abs(1 / uy);
    } else {
      level = true;
    }
  }

  // For `count` rows from j0: the columns first[m] .. last[m] (first > last when none) within
  // [0, right] whose centres lie within `reach` of the segment. The disc around the start only
  // when asked: in a polyline the previous segment has drawn it. Written without branches so that
  // it vectorises: rows flip between the cases unpredictably.
  template <bool kStartCap>
  void RowSpans(std::int32_t j0, std::int32_t count, double reach, double right,
                std::int32_t* __restrict first, std::int32_t* __restrict last) const {
    const Segment g = *this;  // a local copy: the stores below cannot change it, so the loop vectorises
    const double r2 = reach * reach;
    const double half = g.w2 * reach;
    const double band_y0 = g.level ? Larger(g.band_y0, -reach) : g.band_y0;
    const double band_y1 = g.level ? Smaller(g.band_y1, reach) : g.band_y1;
    for (std::int32_t m = 0; m < count; ++m) {
      const double j = j0 + m;
      const double hb = r2 - (j - g.by) * (j - g.by);
      const double wb = __builtin_sqrt(hb > 0 ? hb : 0.0);
      double l = hb >= 0 ? g.bx - wb : kInf;
      double h = hb >= 0 ? g.bx + wb : -kInf;
      if constexpr (kStartCap) {
        const double ha = r2 - (j - g.ay) * (j - g.ay);
        const double wa = __builtin_sqrt(ha > 0 ? ha : 0.0);
        l = Smaller(l, ha >= 0 ? g.ax - wa : kInf);
        h = Larger(h, ha >= 0 ? g.ax + wa : -kInf);
      }
      const double y = j - g.ay;
      // Rows outside the band's reach get an empty band; an empty band does not widen the span.
      const bool in_rows = y >= band_y0 && y <= band_y1;
      const double blo = in_rows ? Larger(g.p1 + g.k1 * y, g.k2 * y - half) : kInf;
      const double bhi = in_rows ? Smaller(g.q1 + g.k1 * y, g.k2 * y + half) : -kInf;
      l = Smaller(l, blo <= bhi ? blo + g.ax : kInf);
      h = Larger(h, blo <= bhi ? bhi + g.ax : -kInf);
      // Whole columns: ceil(l) .. floor(h), kept finite and within -1 .. right + 1.
      l = Smaller(Larger(l, 0.0), right + 1);
      h = Larger(Smaller(h, right), -1.0);
      const auto lt = static_cast<std::int32_t>(l);
      const auto ht = static_cast<std::int32_t>(h + 1) - 1;
      first[m] = lt < l ? lt + 1 : lt;
      last[m] = ht;
    }
  }

  // Coverage (0 to 1) of the pixel centred on (x, y) by a line of the given radius.
  double Coverage(double x, double y, double radius) const {
    const double px = x - ax, py = y - ay;
    const double t = std::clamp(px * ux + py * uy, 0.0, len);
    const double ex = px - t * ux, ey = py - t * uy;
    return std::clamp(radius + 0.5 - std::sqrt(ex * ex + ey * ey), 0.0, 1.0);
  }
};

InkCanvas::InkCanvas(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::ptrdiff_t stride_pixels, double pen_width, bool antialias)
    : pixels_(pixels),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_(stride_pixels),
      radius_(std::max(pen_width, 1.0) / 2),
      antialias_(antialias) {
  if (antialias_) {
    coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
    dirty_.assign(static_cast<std::size_t>(height_), {width_, -1});
  }
}

INK_VECTOR_CLONES
void InkCanvas::Draw(const Segment& s, bool start_cap, Pass pass) {
  const double reach = pass == Pass::kSolid ? radius_ : pass == Pass::kCore ? radius_ - 0.5 : radius_ + 0.5;
  if (reach <= 0) return;
  const double y_min = std::max(std::min(s.ay, s.by) - reach, 0.0);
  const double y_max = std::min(std::max(s.ay, s.by) + reach, height_ - 1.0);
  if (!(y_min <= y_max) || std::max(s.ax, s.bx) + reach < 0 || std::min(s.ax, s.bx) - reach > width_ - 1.0)
    return;
  const double right = width_ - 1.0;
  constexpr std::int32_t kBlock = 64;
  std::int32_t first[kBlock], last[kBlock];
  const std::int32_t j_end = static_cast<std::int32_t>(y_max) + 1;
  for (std::int32_t j0 = CeilOfNonNegative(y_min); j0 < j_end; j0 += kBlock) {
    const std::int32_t count = std::min(kBlock, j_end - j0);
    if (start_cap) {
      s.RowSpans<true>(j0, count, reach, right, first, last);
    } else {
      s.RowSpans<false>(j0, count, reach, right, first, last);
    }
    for (std::int32_t m = 0; m < count; ++m) {
      const std::int32_t j = j0 + m;
      if (pass == Pass::kSolid) {
        std::uint32_t* row = pixels_ + j * stride_;
        for (std::int32_t i = first[m]; i <= last[m]; ++i) row[i] = kInk;
        continue;
      }
      if (first[m] > last[m]) continue;
      std::uint8_t* row = coverage_.data() + static_cast<std::size_t>(j) * width_;
      auto& [d0, d1] = dirty_[static_cast<std::size_t>(j)];
      d0 = std::min(d0, first[m]);
      d1 = std::max(d1, last[m]);
      if (pass == Pass::kCore) {
        std::fill(row + first[m], row + last[m] + 1, std::uint8_t{255});
        continue;
      }
      // The rim: the core of the whole stroke is already full, so only the true edge is measured.
      for (std::int32_t i = first[m]; i <= last[m]; ++i) {
        if (row[i] == 255) continue;
        const auto v = static_cast<std::uint8_t>(s.Coverage(i, j, radius_) * 255 + 0.5);
        row[i] = std::max(row[i], v);
      }
    }
  }
}

void InkCanvas::Polyline(const double* xy, std::size_t n) {
  if (n == 0) return;
  // With anti-aliasing the fully covered core of the whole stroke goes first, then the rim.
  const Pass passes[2] = {antialias_ ? Pass::kCore : Pass::kSolid, Pass::kRim};
  for (int p = 0; p < (antialias_ ? 2 : 1); ++p) {
    if (n == 1) Draw(Segment(xy[0], xy[1], xy[0], xy[1]), true, passes[p]);
    for (std::size_t k = 1; k < n; ++k) {
      Draw(Segment(xy[2 * k - 2], xy[2 * k - 1], xy[2 * k], xy[2 * k + 1]), k == 1, passes[p]);
    }
  }
}

INK_VECTOR_CLONES
void InkCanvas::Finish() {
  if (!antialias_) return;
  for (std::int32_t j = 0; j < height_; ++j) {
    const auto [d0, d1] = dirty_[static_cast<std::size_t>(j)];
    const std::uint8_t* cov = coverage_.data() + static_cast<std::size_t>(j) * width_;
    std::uint32_t* row = pixels_ + j * stride_;
    for (std::int32_t i = d0; i <= d1; ++i) {
      const std::uint32_t keep = 255u - cov[i];
      if (keep == 255u) continue;
      const std::uint32_t p = row[i];
      const std::uint32_t r = ((p >> 16) & 255u) * keep / 255u;
      const std::uint32_t g = ((p >> 8) & 255u) * keep / 255u;
      const std::uint32_t b = (p & 255u) * keep / 255u;
      row[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
}

}  // namespace plumeta::ink
