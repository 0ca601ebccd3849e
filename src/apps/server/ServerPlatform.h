#pragma once

#include <memory>

#include "adapters/qt/LinuxServices.h"
#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/pad/LinuxObjectFactory.h"
#include "platform/Platform.h"
#include "support/Edition.h"

namespace plumeta::server {

// Every platform service of a server process, on the Linux adapters: the
// machine root's registry, drives and message boxes, Qt pictures, our pad
// controls (options from the environment) and the window toolkit. Needs a
// QApplication; the caller keeps it alive while the core runs.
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
  std::unique_ptr<FormToolkit> forms_;
  pad::LinuxObjectFactory objects_;
  Platform platform_;
};

}  // namespace plumeta::server
