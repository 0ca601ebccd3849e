// The pad control suite against the recording fake and our control on the
// virtual pad.
#include "contract/PadControlContract.h"

#include <memory>

#include "PadTestSupport.h"
#include "fakes/FakePadControl.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {

// The recording fake, with a pad attached or not.
struct FakeSide {
  explicit FakeSide(bool attached = true) : control(std::make_shared<fakes::FakePadControl>()) {
    control->attached = attached;
    control->connected = attached;
  }
  PadControl& Control() { return *control; }
  std::shared_ptr<PadControl> Fresh() { return std::make_shared<fakes::FakePadControl>(); }
  // Puts ink on the tablet as a signer would.
  void Sign() {
    control->SetSigString(u"pen data of three points");
    control->points = 3;
  }
  bool Display(std::int32_t x, std::int32_t y) { return control->DisplayPixel(x, y); }
  bool Background(std::int32_t x, std::int32_t y) { return control->BackgroundPixel(x, y); }

  std::shared_ptr<fakes::FakePadControl> control;
};

// Our control hosted on the virtual pad with its 320 x 240 LCD.
struct ScrivexSide {
  explicit ScrivexSide(bool attached = true)
      : rig("LumavoLCD4X3", "", attached), control(rig.factory->CreateHostedControl()) {}
  PadControl& Control() { return *control; }
  std::shared_ptr<PadControl> Fresh() { return rig.factory->CreateWindowlessControl(); }
  void Sign() {
    control->SetTabletState(1);
    rig.DrawStroke();
  }
  bool Display(std::int32_t x, std::int32_t y) {
    return rig.factory->Device().Lcd().Pixel(LcdMemory::Plane::kDisplay, x, y);
  }
  bool Background(std::int32_t x, std::int32_t y) {
    return rig.factory->Device().Lcd().Pixel(LcdMemory::Plane::kBackground, x, y);
  }

  testing::PadRig rig;
  std::shared_ptr<ScrivexControl> control;
};

}  // namespace plumeta::pad

namespace plumeta::contract {
namespace {

using Sides = ::testing::Types<pad::FakeSide, pad::ScrivexSide>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, PadControlContract, Sides);

}  // namespace
}  // namespace plumeta::contract
