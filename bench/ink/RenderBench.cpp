// Rendering a 2,000-point signature into a 1000 x 350 image file, side by side with saving a blank
// image of the same size and format: the difference is what the ink costs. The goal: the ink adds
// no more than the blank save's own time, that is BM_InkCost's counter added_per_blank <= 1, with
// anti-aliasing off and on.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>

#include "helpers/SampleSignature.h"
#include "ink/ImageFiles.h"

namespace plumeta::ink {
namespace {

using testing_support::TwoThousandPoints;

RenderOptions Options(bool antialias) {
  RenderOptions o;  // 1000 x 350
  o.pen_width = 3 * o.height / 100;
  o.antialias = antialias;
  return o;
}

// Arguments of the two sides: format code (0 BMP, 3 JPEG), anti-aliasing (0 off, 1 on).
void BM_BlankSave(benchmark::State& state) {
  const RenderOptions o = Options(state.range(1) != 0);
  const Signature blank;
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeImageFile(blank, o, static_cast<std::int32_t>(state.range(0))));
}

void BM_InkSave(benchmark::State& state) {
  const RenderOptions o = Options(state.range(1) != 0);
  const Signature sig = TwoThousandPoints();
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeImageFile(sig, o, static_cast<std::int32_t>(state.range(0))));
}

BENCHMARK(BM_BlankSave)
    ->ArgsProduct({{0, 3}, {0, 1}})
    ->ArgNames({"format", "aa"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InkSave)
    ->ArgsProduct({{0, 3}, {0, 1}})
    ->ArgNames({"format", "aa"})
    ->Unit(benchmark::kMillisecond);

// Both sides in one loop, a blank save and then an ink save, so that a busy machine weighs on both
// alike. Counters: each side's time per file in milliseconds and the goal's figure,
// added_per_blank = (ink - blank) / blank. Arguments as above.
void BM_InkCost(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const RenderOptions o = Options(state.range(1) != 0);
  const auto format = static_cast<std::int32_t>(state.range(0));
  const Signature blank;
  const Signature sig = TwoThousandPoints();
  Clock::duration blank_time{}, ink_time{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(EncodeImageFile(blank, o, format));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(EncodeImageFile(sig, o, format));
    const auto t2 = Clock::now();
    blank_time += t1 - t0;
    ink_time += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double blank_ms = std::chrono::duration<double, std::milli>(blank_time).count() / n;
  const double ink_ms = std::chrono::duration<double, std::milli>(ink_time).count() / n;
  state.counters["blank_ms"] = blank_ms;
  state.counters["ink_ms"] = ink_ms;
  state.counters["added_per_blank"] = (ink_ms - blank_ms) / blank_ms;
}

BENCHMARK(BM_InkCost)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})
    ->ArgNames({"format", "aa"})
    ->Unit(benchmark::kMillisecond);

// The two halves of BM_InkSave on their own. Arguments: anti-aliasing, ink (0 none, 1 the signature).
void BM_RenderOnly(benchmark::State& state) {
  const RenderOptions o = Options(state.range(0) != 0);
  const Signature sig = state.range(1) != 0 ? TwoThousandPoints() : Signature{};
  for (auto _ : state) benchmark::DoNotOptimize(RenderSignature(sig, o));
}

// Argument: ink (0 none, 1 the signature), written as BMP.
void BM_EncodeOnly(benchmark::State& state) {
  const Raster image =
      RenderSignature(state.range(0) != 0 ? TwoThousandPoints() : Signature{}, Options(false));
  for (auto _ : state) benchmark::DoNotOptimize(EncodeRasterImage(image, 0));
}

BENCHMARK(BM_RenderOnly)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"aa", "ink"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOnly)->ArgName("ink")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumeta::ink

// Keeps the allocator from handing the image buffers back to the system between iterations, so
// that both sides measure the work and not the page faults of fresh memory.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
