/*
 * Builds the Windows server's platform behind a pointer to Parts, so the header includes none of
 * the Win32 adapter headers and its users see only Get().
 */
#include "WindowsServerPlatform.h"

#include "Win32PadHostedViews.h"
#include "adapters/win32/Win32PictureLoader.h"
#include "adapters/win32/Win32Services.h"
#include "adapters/win32/form/Win32FormSurfaces.h"
#include "adapters/win32/pad/Win32ObjectFactory.h"
#include "capture/SurfaceFormToolkit.h"

namespace plumeta::server {

// Fields are built in declaration order: services first, then pictures, then surfaces, then forms
// over those surfaces, then objects from the services, and platform last from all of them.
struct WindowsServerPlatform::Parts {
  explicit Parts(const Edition& edition)
      : services(String(edition.deliverable)),
        surfaces(Win32PadHostedViews()),
        forms(surfaces),
        objects(services.ini, services.files, services.clock,
                pad::win32::Win32ObjectFactory::OptionsFromEnvironment()),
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
  form::Win32FormSurfaces surfaces;
  SurfaceFormToolkit forms;
  pad::win32::Win32ObjectFactory objects;
  Platform platform;
};

WindowsServerPlatform::WindowsServerPlatform(const Edition& edition)
    : parts_(std::make_unique<Parts>(edition)) {}

WindowsServerPlatform::~WindowsServerPlatform() = default;

// The reference stays valid only while this object, and so parts_, lives.
const Platform& WindowsServerPlatform::Get() const { return parts_->platform; }

}  // namespace plumeta::server
