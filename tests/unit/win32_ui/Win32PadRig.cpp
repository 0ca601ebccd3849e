// The pad tests' platform on Windows: our pad control with the Win32 parts
// (Win32ObjectFactory: GDI fonts) over fake files and no INI file, so that the
// built-in LumavoLCD4X3 model stands in.
#include <memory>
#include <sstream>

#include "adapters/win32/pad/Win32ObjectFactory.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeServices.h"
#include "helpers/PadPlatformRig.h"

namespace plumeta::testing_support {
namespace {

class Win32PadRig : public PadPlatformRig {
 public:
  Win32PadRig() {
    pad::win32::Win32ObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes_;
    factory_ = std::make_unique<pad::win32::Win32ObjectFactory>(ini_, files_, clock_, o);
  }
  std::shared_ptr<pad::ScrivexControl> CreateHostedControl() override {
    return factory_->CreateHostedControl();
  }
  pad::VirtualPadDevice& Device() override { return factory_->Device(); }

 private:
  fakes::FakeIniFile ini_;
  fakes::FakeFileSystem files_;
  fakes::ManualClock clock_;
  std::ostringstream notes_;
  std::unique_ptr<pad::win32::Win32ObjectFactory> factory_;
};

}  // namespace

std::unique_ptr<PadPlatformRig> MakePadPlatformRig() { return std::make_unique<Win32PadRig>(); }

}  // namespace plumeta::testing_support
