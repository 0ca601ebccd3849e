// A host's text of a megabyte on a device with our Linux pad control and the built-in 320 x 240
// LCD: SetDisplayContent lays it out in lines on the LCD, measuring with the pad's LCD font, and
// the Annotation put hands it to the pad control. The server has one thread, so every host of
// the server waits while such a call runs. The goal: 1 MB of text in any shape answers within
// a second (the counter seconds <= 1), whatever the shape.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "unit/device_pad/LinuxDeviceRig.h"

namespace plumeta {
namespace {

constexpr std::size_t kTextSize = 1 << 20;

// The shapes of text. 0: one unbroken word; 1: short words; 2: line feeds only; 3: a mix of
// short and long words, blanks, tabs, CR LF, line feeds and surrogate pairs; 4: short words
// that hardly ever repeat (of 1 to 8 letters drawn by a fixed sequence), so that no two lines
// are alike.
String Text(std::int64_t shape) {
  String text;
  text.reserve(kTextSize + 64);
  switch (shape) {
    case 0:
      text.assign(kTextSize, u'W');
      break;
    case 1:
      while (text.size() < kTextSize) text += u"lorem ipsum dolor sit amet ";
      break;
    case 2:
      text.assign(kTextSize, u'\n');
      break;
    case 4: {
      std::uint32_t state = 12345;
      auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
      };
      while (text.size() < kTextSize) {
        for (std::uint32_t n = 1 + next() % 8; n > 0; --n) text += static_cast<char16_t>(u'a' + next() % 26);
        text += u' ';
      }
      text.resize(kTextSize);
      break;
    }
    default:
      for (std::size_t round = 0; text.size() < kTextSize; ++round) {
        text += u"Contract 2024-117\tbetween Tavex Ltd.\r\nand the signer ";
        text += String(round % 7 == 0 ? 40000 : 300, u"ABCwxyz0"[round % 8]);
        text += u" \U0001F58A\U0001F58A \n\n";
      }
      text.resize(kTextSize);
  }
  return text;
}

// A device that found its pad (so that the LCD holds the text), the log writing.
struct Rig {
  Rig() {
    rig.Initialize();
    if (!rig.device->DetectDevice()) std::abort();
  }
  testing_support::LinuxDeviceRig rig;
};

// Arguments: the call (0 SetDisplayContent, 1 the Annotation put) and the shape of the text.
// Counter: seconds per call.
void BM_LongText(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Rig r;
  String text = Text(state.range(1));
  Clock::duration spent{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (state.range(0) == 0) {
      r.rig.device->SetDisplayContent(text);
    } else {
      r.rig.device->SetAnnotation(text);
    }
    testing_support::LinuxDeviceRig::FlushDeletes();
    spent += Clock::now() - t0;
  }
  state.counters["seconds"] =
      std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
  // More than 32767 lines are reported once a call (error 6) and the rest dropped: no failure.
  state.counters["boxes"] =
      static_cast<double>(r.rig.boxes.boxes.size()) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LongText)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->ArgNames({"call", "shape"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumeta

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
