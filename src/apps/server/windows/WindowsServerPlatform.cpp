#include "WindowsServerPlatform.h"

#include <iostream>

#include "adapters/win32/Win32PictureLoader.h"
#include "adapters/win32/Win32Services.h"
#include "automation/AutomationError.h"
#include "capture/SurfaceFormToolkit.h"
#include "pad/PadObjectFactory.h"

namespace plumeta::server {
namespace {

// No windows yet: creating a form fails with 429.
class NoFormSurfaces : public FormSurfaces {
 public:
  std::unique_ptr<FormSurface> CreateSurface(const SurfaceStyle&, FormSurfaceEvents&) override {
    Raise(err::kCannotCreateObject);
  }
  double ScreenWidth() override { return 0; }
  double ScreenHeight() override { return 0; }
  double TwipsPerPixelX() override { return 15; }
  double TwipsPerPixelY() override { return 15; }
};

pad::PadObjectFactory::Options PadOptions() {
  pad::PadObjectFactory::Options o;
  o.notes = &std::cerr;
  return o;
}

}  // namespace

struct WindowsServerPlatform::Parts {
  explicit Parts(const Edition& edition)
      : services(String(edition.deliverable)),
        forms(surfaces),
        objects(services.ini, services.files, services.clock, pad::ControlSeams{}, PadOptions()),
        platform{services.registry,
                 services.ini,
                 services.files,
                 services.codepage,
                 services.clock,
                 services.session,
                 *services.boxes,
                 services.processes,
                 objects,
                 pictures,
                 forms} {}

  adapters::Win32Services services;
  adapters::Win32PictureLoader pictures;
  NoFormSurfaces surfaces;
  SurfaceFormToolkit forms;
  pad::PadObjectFactory objects;
  Platform platform;
};

WindowsServerPlatform::WindowsServerPlatform(const Edition& edition)
    : parts_(std::make_unique<Parts>(edition)) {}

WindowsServerPlatform::~WindowsServerPlatform() = default;

const Platform& WindowsServerPlatform::Get() const { return parts_->platform; }

}  // namespace plumeta::server
