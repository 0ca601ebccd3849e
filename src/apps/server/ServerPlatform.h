#pragma once

#include <memory>

#include "adapters/qt/LinuxServices.h"
#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/form/QtFormSurfaces.h"
#include "adapters/qt/pad/LinuxObjectFactory.h"
#include "capture/SurfaceFormToolkit.h"
#include "platform/Platform.h"
#include "support/Edition.h"

namespace plumeta::server {

// Every platform service of a server process, on the Linux adapters: the
// machine root's registry, drives and message boxes, Qt pictures, our pad
// controls (options from the environment) and the capture window's forms: the
// core's window model on Qt surfaces that host the pad control's view (with
// the scripted signer's window hooks, PadHostedViews). Needs a QApplication;
// the caller keeps it alive while the core runs.
class ServerPlatform {
 public:
  explicit ServerPlatform(const Edition& edition);
  ~ServerPlatform();
  ServerPlatform(const ServerPlatform&) = delete;
  ServerPlatform& operator=(const ServerPlatform&) = delete;

  const Platform& Get() const { return platform_; }

 private:
  adapters::LinuxServices services_;
  QtPictureLoader pictures_;
  form::QtFormSurfaces surfaces_;
  SurfaceFormToolkit forms_;
  pad::LinuxObjectFactory objects_;
  Platform platform_;
};

}  // namespace plumeta::server
