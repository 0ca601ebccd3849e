// The pad tests' platform on Linux: our pad control with Qt's parts
// (LinuxObjectFactory over the shipped INI file), and the Linux golden pictures.
#include <memory>

#include "PadTestSupport.h"
#include "helpers/PadPlatformRig.h"
#include "helpers/QtPictures.h"

namespace plumeta::testing_support {

const GoldenPlatform& ThisPlatformsGoldens() {
  static const GoldenPlatform goldens = QtGoldens();
  return goldens;
}

namespace {

class QtPadRig : public PadPlatformRig {
 public:
  std::shared_ptr<pad::ScrivexControl> CreateHostedControl() override {
    return rig_.factory->CreateHostedControl();
  }
  pad::VirtualPadDevice& Device() override { return rig_.factory->Device(); }

 private:
  pad::testing::PadRig rig_;
};

}  // namespace

std::unique_ptr<PadPlatformRig> MakePadPlatformRig() { return std::make_unique<QtPadRig>(); }

}  // namespace plumeta::testing_support
