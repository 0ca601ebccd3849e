// The device's image output of a 2,000-point signature at 1000 x 350 on our Linux pad control,
// side by side with the ink library rendering and encoding the same image alone: the difference
// is what the device class adds (copying the ink and its settings to the render instance, the
// conversions and trace lines, base64). The goal: the device class adds at most half of the ink's
// own time, that is BM_DeviceCost's counter added_per_ink <= 0.5. BM_DevicePieces times the
// largest parts of GetSigData type 3 on their own; read the medians of --benchmark_repetitions=9.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <chrono>

#include "ink/ImageFiles.h"
#include "ink/PenDataText.h"
#include "helpers/SampleSignature.h"
#include "support/Base64Funcs.h"
#include "support/Log.h"
#include "unit/device_pad/LinuxDeviceRig.h"

namespace plumeta {
namespace {

using testing_support::TwoThousandPoints;

// An initialized device whose window's pad holds the signature; the log writes when `log` is set.
struct Rig {
  explicit Rig(bool log) {
    rig.Initialize();
    rig.globals.g_Log->SetEnabled(log);
    rig.pad->SetSigString(FromUtf8(ink::EncodePenData(TwoThousandPoints(), 0)));
  }
  // The render instance as the last device call left it.
  pad::ScrivexControl& Render() { return dynamic_cast<pad::ScrivexControl&>(*rig.device->m_ImageCtrl); }
  testing_support::LinuxDeviceRig rig;
};

// The device call of a run. Argument 0: GetSigData type 3 (a BMP in base64), 1: GetImage (a BMP file).
void DeviceCall(Rig& r, std::int64_t call) {
  if (call == 0) {
    std::int32_t type = 3;
    benchmark::DoNotOptimize(r.rig.device->GetSigData(type, 0, 0));
  } else {
    benchmark::DoNotOptimize(r.rig.device->GetImage(0, 0));
  }
}

// Both sides in one loop, the ink library's render-and-encode of the image the device's render
// instance makes, then the device call, so that a busy machine weighs on both alike. For GetImage
// a third side writes the encoded bytes to a file as the control does. Counters: each side's time
// in milliseconds, added_per_ink = (device - ink) / ink and, for GetImage, added_per_ink_and_write
// = (device - ink - write) / (ink + write). Arguments: the call (0 GetSigData type 3, 1 GetImage)
// and the log (0 off, 1 writing a line per trace).
void BM_DeviceCost(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Rig r(state.range(1) != 0);
  const std::int64_t call = state.range(0);
  DeviceCall(r, call);  // the render instance now holds what the device gives it
  const ink::Signature sig = r.Render().Ink();
  const ink::RenderOptions options = r.Render().RenderOptionsNow();
  Clock::duration ink_time{}, write_time{}, device_time{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::vector<std::uint8_t> bytes = ink::EncodeImageFile(sig, options, 0);
    const auto t1 = Clock::now();
    if (call == 1) r.rig.files.WriteBytes(u"C:\\Tavex\\Temp\\ink_only.bmp", bytes, WriteMode::kReplace);
    const auto t2 = Clock::now();
    DeviceCall(r, call);
    const auto t3 = Clock::now();
    ink_time += t1 - t0;
    write_time += t2 - t1;
    device_time += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  const double ink_ms = ms(ink_time), write_ms = ms(write_time), device_ms = ms(device_time);
  state.counters["ink_ms"] = ink_ms;
  state.counters["device_ms"] = device_ms;
  state.counters["added_per_ink"] = (device_ms - ink_ms) / ink_ms;
  if (call == 1) {
    state.counters["write_ms"] = write_ms;
    state.counters["added_per_ink_and_write"] = (device_ms - ink_ms - write_ms) / (ink_ms + write_ms);
  }
  if (!r.rig.boxes.boxes.empty()) state.SkipWithError("the device reported an error");
}

BENCHMARK(BM_DeviceCost)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"call", "log"})
    ->Unit(benchmark::kMillisecond);

// Pieces of GetSigData type 3 on their own. Argument: 0 the base64 text of the image's bytes,
// 1 the pen data's copy to the render instance (read as text, loaded again), 2 the render into
// the control's buffer and the buffer's bytes taken out.
void BM_DevicePieces(benchmark::State& state) {
  Rig r(false);
  DeviceCall(r, 0);
  auto& render = r.Render();
  render.BitMapBufferWrite();
  const ByteArray bmp = render.GetBitmapBufferBytes();
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        benchmark::DoNotOptimize(Base64Encode(r.rig.globals, bmp));
        break;
      case 1:
        render.SetSigString(r.rig.pad->SigString());
        break;
      case 2:
        render.BitMapBufferWrite();
        benchmark::DoNotOptimize(render.GetBitmapBufferBytes());
        break;
    }
  }
}
BENCHMARK(BM_DevicePieces)->ArgName("piece")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumeta

// As the ink benchmark: the allocator keeps the image buffers between iterations.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
