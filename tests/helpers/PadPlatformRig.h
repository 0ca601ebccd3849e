#pragma once

// Our pad control with one platform's parts (its fonts, its factory) over fake
// services, for the tests that draw on the LCD; the same tests run on every
// platform that is built, each test program linking one implementation of
// MakePadPlatformRig.

#include <memory>

#include "pad/ScrivexControl.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::testing_support {

class PadPlatformRig {
 public:
  virtual ~PadPlatformRig() = default;
  // A control a window hosts, bound to the virtual pad.
  virtual std::shared_ptr<pad::ScrivexControl> CreateHostedControl() = 0;
  // The virtual pad: the 320 x 240 LCD of the LumavoLCD4X3 model.
  virtual pad::VirtualPadDevice& Device() = 0;
};

// The rig of this test program's platform.
std::unique_ptr<PadPlatformRig> MakePadPlatformRig();

}  // namespace plumeta::testing_support
