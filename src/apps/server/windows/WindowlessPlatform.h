#pragma once

#include <memory>

#include "adapters/win32/Win32Services.h"
#include "capture/SurfaceFormToolkit.h"
#include "pad/PadObjectFactory.h"
#include "platform/FormSurface.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "support/Edition.h"

namespace plumeta::server {

// The platform services of a Windows server process without windows: the
// Win32 adapters (registry, files, message boxes, processes), our pad
// control window-less (it renders, exports and imports; no virtual pad's
// window), and a capture window that cannot be shown (its creation fails
// with error 429, which the device traps). The servers use it until the
// Win32 window and pad view are assembled for them.
class WindowlessPlatform {
 public:
  explicit WindowlessPlatform(const Edition& edition);
  ~WindowlessPlatform();
  WindowlessPlatform(const WindowlessPlatform&) = delete;
  WindowlessPlatform& operator=(const WindowlessPlatform&) = delete;

  const Platform& Get() const { return platform_; }

 private:
  // No window can be made.
  class NoSurfaces final : public FormSurfaces {
   public:
    std::unique_ptr<FormSurface> CreateSurface(const SurfaceStyle&, FormSurfaceEvents&) override;
    double ScreenWidth() override { return 0; }
    double ScreenHeight() override { return 0; }
    double TwipsPerPixelX() override { return 15; }
    double TwipsPerPixelY() override { return 15; }
  };
  // No picture is decoded.
  class NoPictures final : public PictureLoader {
   public:
    std::shared_ptr<Picture> Load(const std::vector<std::uint8_t>&) override { return nullptr; }
  };

  adapters::Win32Services services_;
  NoSurfaces surfaces_;
  NoPictures pictures_;
  SurfaceFormToolkit forms_;
  pad::PadObjectFactory objects_;
  Platform platform_;
};

}  // namespace plumeta::server
