// The pad control suite against our control on the virtual pad with the Win32
// parts (GDI fonts, the message loop's poster), the built-in 320 x 240 model.
#include "contract/PadControlContract.h"

#include <memory>

#include "adapters/win32/pad/Win32ObjectFactory.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeServices.h"
#include "pad/PadModel.h"
#include "pad/ScrivexControl.h"

namespace plumeta::contract {
namespace {

struct Win32ScrivexSide {
  explicit Win32ScrivexSide(bool attached = true) {
    if (!attached) ini.Set(std::string(pad::kDefaultPadIniPath), "VirtualPad", "Attached", "0");
    pad::win32::Win32ObjectFactory::Options o;
    o.show_pad_window = false;
    factory = std::make_unique<pad::win32::Win32ObjectFactory>(ini, files, clock, o);
    control = factory->CreateHostedControl();
  }
  PadControl& Control() { return *control; }
  std::shared_ptr<PadControl> Fresh() { return factory->CreateWindowlessControl(); }
  // Opens the tablet and draws one stroke of three points, 10 ms apart.
  void Sign() {
    control->SetTabletState(1);
    auto& device = factory->Device();
    device.PenDown(100, 200);
    clock.Advance(10);
    device.PenMove(400, 260);
    clock.Advance(10);
    device.PenUp(700, 300);
  }
  bool Display(std::int32_t x, std::int32_t y) {
    return factory->Device().Lcd().Pixel(pad::LcdMemory::Plane::kDisplay, x, y);
  }
  bool Background(std::int32_t x, std::int32_t y) {
    return factory->Device().Lcd().Pixel(pad::LcdMemory::Plane::kBackground, x, y);
  }

  fakes::FakeIniFile ini;
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  std::unique_ptr<pad::win32::Win32ObjectFactory> factory;
  std::shared_ptr<pad::ScrivexControl> control;
};

using Sides = ::testing::Types<Win32ScrivexSide>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PadControlContract, Sides);

}  // namespace
}  // namespace plumeta::contract
