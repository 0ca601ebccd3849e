#include "ink/InkCanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "ink/ProcessorVersions.h"

// The row loops gain from wider vectors where the processor has them (ProcessorVersions.h).
// Anti-aliased ink comes in two forms, for 512-bit and for 256-bit vectors, each with a plain
// fallback.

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

// min(a, 0) and max(a, 0) of a float by its bits, as integer comparisons: the plain conditional
// forms take a comparison and a mask each in the vector loops.
inline float NegativePart(float a) {
  const auto i = std::bit_cast<std::int32_t>(a);
  return std::bit_cast<float>(i < 0 ? i : 0);
}
inline float PositivePart(float a) {
  const auto i = std::bit_cast<std::int32_t>(a);
  return std::bit_cast<float>(i > 0 ? i : 0);
}

// The pixels drawn on.
struct Surface {
  std::uint32_t* pixels;
  std::int32_t width;
  std::int32_t height;
  std::ptrdiff_t stride;

  std::uint32_t* Row(std::int32_t j) const { return pixels + j * stride; }
};

struct Segment {
  double ax, ay, bx, by;
  double ux = 1, uy = 0, len;  // unit direction and length (a dot: (1, 0) and 0)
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
    ux = (bx - ax) / len;
    uy = (by - ay) / len;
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
  [[gnu::always_inline]] void RowSpans(std::int32_t j0, std::int32_t count, double reach, double right,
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
};

// The rows j_begin .. j_end - 1 and the columns x_min .. x_max (not rounded, not clipped) within
// `reach` of a segment; false when none of them lies on the surface.
struct Box {
  std::int32_t j_begin, j_end;
  double x_min, x_max;
};
[[gnu::always_inline]] inline bool BoxOf(const Surface& f, const Segment& s, double reach, Box& box) {
  const double y_min = std::max(std::min(s.ay, s.by) - reach, 0.0);
  const double y_max = std::min(std::max(s.ay, s.by) + reach, f.height - 1.0);
  box.x_min = std::min(s.ax, s.bx) - reach;
  box.x_max = std::max(s.ax, s.bx) + reach;
  if (!(y_min <= y_max) || box.x_max < 0 || box.x_min > f.width - 1.0) return false;
  box.j_begin = CeilOfNonNegative(y_min);
  box.j_end = static_cast<std::int32_t>(y_max) + 1;
  return true;
}

// The segment's row spans for the rows j0 .. j0 + count - 1 (built into the callers' processor
// versions).
[[gnu::always_inline]] inline void Spans(const Segment& s, bool start_cap, std::int32_t j0,
                                         std::int32_t count, double reach, double right, std::int32_t* first,
                                         std::int32_t* last) {
  if (start_cap) {
    s.RowSpans<true>(j0, count, reach, right, first, last);
  } else {
    s.RowSpans<false>(j0, count, reach, right, first, last);
  }
}

constexpr std::int32_t kBlock = 64;  // rows whose spans are found at once

// Ink without anti-aliasing: the pixels within `radius`.
INK_CLONES_256
void DrawSolid(const Surface& f, const Segment& s, bool start_cap, double radius) {
  Box box;
  if (!BoxOf(f, s, radius, box)) return;
  std::int32_t first[kBlock], last[kBlock];
  for (std::int32_t j0 = box.j_begin; j0 < box.j_end; j0 += kBlock) {
    const std::int32_t count = std::min(kBlock, box.j_end - j0);
    Spans(s, start_cap, j0, count, radius, f.width - 1.0, first, last);
    for (std::int32_t m = 0; m < count; ++m) {
      std::uint32_t* row = f.Row(j0 + m);
      for (std::int32_t i = first[m]; i <= last[m]; ++i) row[i] = kInk;
    }
  }
}

// A segment's box at most this wide is shaded row by row over the whole box, which costs less
// than finding each row's span.
constexpr std::int32_t kBoxWidth = 32;
// Spans at least this wide have their fully covered middle filled rather than measured.
constexpr std::int32_t kWideSpan = 64;

// Anti-aliased ink of one segment on runs of kRun pixels of a row. Each pixel is darkened to the
// grey of its own distance d to the segment (a dot: to its point): 255 (d - outer) + 255, rounded
// and kept within 0 and 255, where `outer` is the radius at which coverage reaches 0. Pixels
// beyond the ink's reach stay as they are, so a run may reach past the ink.
template <std::int32_t kRun>
class Shader {
 public:
  Shader(const Segment& s, double outer)
      : ax_(s.ax),
        ay_(s.ay),
        ux_(s.ux),
        uy_(s.uy),
        len_(s.len),
        bias_(static_cast<float>(255.5 - 255 * outer)) {
    for (std::int32_t c = 0; c < kBoxWidth; ++c) {
      column_along_[c] = static_cast<float>(c * s.ux);
      column_across_[c] = static_cast<float>(c * s.uy);
    }
  }

  // Where a pixel lies: along the segment from its start and from its end, and across it. Per
  // column these change by ux, ux and -uy; per row by uy, uy and ux.
  struct Place {
    float from_a, from_b, across;
  };
  Place At(std::int32_t x, std::int32_t j) const {
    const double dx = x - ax_, dy = j - ay_;
    const double along = dx * ux_ + dy * uy_;
    return {static_cast<float>(along), static_cast<float>(along - len_),
            static_cast<float>(dy * ux_ - dx * uy_)};
  }
  // `rows` rows below `p` (a few: the steps are added in float).
  Place Below(const Place& p, std::int32_t rows) const {
    const auto m = static_cast<float>(rows);
    return {p.from_a + m * static_cast<float>(uy_), p.from_b + m * static_cast<float>(uy_),
            p.across + m * static_cast<float>(ux_)};
  }

  // Darkens the kRun pixels from `pixels` on, which lie `run` runs to the right of `p`: each
  // channel keeps the smaller value.
  void Run(std::uint32_t* pixels, const Place& p, std::int32_t run) const {
    const float* along = column_along_ + run * kRun;
    const float* across = column_across_ + run * kRun;
    std::uint32_t ink[kRun];
    for (std::int32_t c = 0; c < kRun; ++c) {
      const float a = p.from_a + along[c], b = p.from_b + along[c];
      const float beyond = NegativePart(a) + PositivePart(b);
      const float e = p.across - across[c];
      const float v = 255 * __builtin_sqrtf(e * e + beyond * beyond) + bias_;
      // Non-negative floats order as their bits do.
      const auto bits = std::bit_cast<std::int32_t>(PositivePart(v));
      const float grey = __builtin_truncf(std::bit_cast<float>(bits < kWhiteBits ? bits : kWhiteBits));
      ink[c] = kInk | static_cast<std::uint32_t>(static_cast<std::int32_t>(grey * 0x010101));
    }
    auto* dst = reinterpret_cast<std::uint8_t*>(pixels);
    const auto* src = reinterpret_cast<const std::uint8_t*>(ink);
    for (std::int32_t k = 0; k < 4 * kRun; ++k) dst[k] = src[k] < dst[k] ? src[k] : dst[k];
  }

  // Runs over the columns first .. last of row j in a row at least kRun wide, the last run moved
  // back to end within the row.
  void Runs(std::uint32_t* row, std::int32_t width, std::int32_t first, std::int32_t last,
            std::int32_t j) const {
    for (std::int32_t i = first; i <= last; i += kRun) {
      const std::int32_t x = std::min(i, width - kRun);
      Run(row + x, At(x, j), 0);
    }
  }

  // One pixel, for rows narrower than a run.
  void Pixel(std::uint32_t* pixel, const Place& p) const {
    const float beyond = NegativePart(p.from_a) + PositivePart(p.from_b);
    const float v = 255 * __builtin_sqrtf(p.across * p.across + beyond * beyond) + bias_;
    const auto grey = static_cast<std::uint32_t>(v < 0 ? 0 : v < 255 ? v : 255);
    const std::uint32_t ink = kInk | grey * 0x010101u;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t mine = (*pixel >> shift) & 255u, theirs = (ink >> shift) & 255u;
      out |= (mine < theirs ? mine : theirs) << shift;
    }
    *pixel = out;
  }

 private:
  static constexpr std::int32_t kWhiteBits = std::bit_cast<std::int32_t>(255.0f);
  double ax_, ay_, ux_, uy_, len_;
  float bias_;
  // c ux and c uy for the columns c of a box.
  float column_along_[kBoxWidth];
  float column_across_[kBoxWidth];
};

// Anti-aliased ink: coverage falls from 1 at radius - 0.5 from the segment to 0 at radius + 0.5.
// Built into each of the processor versions below.
template <std::int32_t kRun>
[[gnu::always_inline]] inline void DrawShaded(const Surface& f, const Segment& s, bool start_cap,
                                              double radius) {
  const double outer = radius + 0.5, inner = radius - 0.5;
  Box box;
  if (!BoxOf(f, s, outer, box)) return;
  const Shader<kRun> shader(s, outer);

  if (f.width >= kBoxWidth && box.x_max - box.x_min < kBoxWidth) {
    const std::int32_t x_first = CeilOfNonNegative(std::max(box.x_min, 0.0));
    const auto x_last = static_cast<std::int32_t>(std::min(box.x_max, f.width - 1.0));
    const std::int32_t runs = (x_last - x_first) / kRun + 1;
    const std::int32_t x0 = std::min(x_first, f.width - runs * kRun);
    constexpr std::int32_t kStretch = 16;  // rows stepped from one place found in double
    for (std::int32_t j0 = box.j_begin; j0 < box.j_end; j0 += kStretch) {
      const typename Shader<kRun>::Place top = shader.At(x0, j0);
      const std::int32_t count = std::min(kStretch, box.j_end - j0);
      for (std::int32_t m = 0; m < count; ++m) {
        const typename Shader<kRun>::Place p = shader.Below(top, m);
        std::uint32_t* row = f.Row(j0 + m) + x0;
        for (std::int32_t r = 0; r < runs; ++r) shader.Run(row + r * kRun, p, r);
      }
    }
    return;
  }

  const double right = f.width - 1.0;
  std::int32_t first[kBlock], last[kBlock], core_first[kBlock], core_last[kBlock];
  for (std::int32_t j0 = box.j_begin; j0 < box.j_end; j0 += kBlock) {
    const std::int32_t count = std::min(kBlock, box.j_end - j0);
    Spans(s, start_cap, j0, count, outer, right, first, last);
    if (f.width < kRun) {
      for (std::int32_t m = 0; m < count; ++m) {
        std::uint32_t* row = f.Row(j0 + m);
        for (std::int32_t i = first[m]; i <= last[m]; ++i) shader.Pixel(row + i, shader.At(i, j0 + m));
      }
      continue;
    }
    bool wide = false;
    for (std::int32_t m = 0; m < count; ++m) wide = wide || last[m] - first[m] >= kWideSpan;
    wide = wide && inner > 0;
    if (wide) Spans(s, start_cap, j0, count, inner, right, core_first, core_last);
    for (std::int32_t m = 0; m < count; ++m) {
      const std::int32_t j = j0 + m;
      std::uint32_t* row = f.Row(j);
      if (wide && core_last[m] - core_first[m] >= kWideSpan) {
        shader.Runs(row, f.width, first[m], core_first[m] - 1, j);
        for (std::int32_t i = core_first[m]; i <= core_last[m]; ++i) row[i] &= kInk;
        shader.Runs(row, f.width, core_last[m] + 1, last[m], j);
      } else {
        shader.Runs(row, f.width, first[m], last[m], j);
      }
    }
  }
}

INK_CLONES_512
void DrawShaded16(const Surface& f, const Segment& s, bool start_cap, double radius) {
  DrawShaded<16>(f, s, start_cap, radius);
}

INK_CLONES_256
void DrawShaded8(const Surface& f, const Segment& s, bool start_cap, double radius) {
  DrawShaded<8>(f, s, start_cap, radius);
}

// Whether the processor has the 512-bit vectors DrawShaded16 is built for.
bool HasWideVectors() {
#if INK_X86_CLONES
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
  }();
  return wide;
#else
  return false;
#endif
}

}  // namespace

InkCanvas::InkCanvas(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::ptrdiff_t stride_pixels, double pen_width, bool antialias, Vectors vectors)
    : pixels_(pixels),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_(stride_pixels),
      radius_(std::max(pen_width, 1.0) / 2),
      antialias_(antialias),
      wide_vectors_(vectors == Vectors::kWidest && HasWideVectors()) {}

void InkCanvas::Polyline(const double* xy, std::size_t n) {
  if (n == 0) return;
  const Surface f{pixels_, width_, height_, stride_};
  const auto draw = !antialias_ ? DrawSolid : wide_vectors_ ? DrawShaded16 : DrawShaded8;
  if (n == 1) draw(f, Segment(xy[0], xy[1], xy[0], xy[1]), true, radius_);
  for (std::size_t k = 1; k < n; ++k) {
    draw(f, Segment(xy[2 * k - 2], xy[2 * k - 1], xy[2 * k], xy[2 * k + 1]), k == 1, radius_);
  }
}

}  // namespace plumeta::ink
