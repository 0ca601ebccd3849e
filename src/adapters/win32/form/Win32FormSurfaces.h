#pragma once

#include <memory>

#include "adapters/win32/Win32Poster.h"
#include "adapters/win32/form/Win32HostedViews.h"
#include "platform/FormSurface.h"

namespace plumeta::form {

// The form surfaces on Win32 windows, on the calling thread (whose message
// loop runs them). Twips follow the screen's resolution: a pixel is 1440 /
// logical DPI twips (15 at 96 DPI).
class Win32FormSurfaces : public FormSurfaces {
 public:
  explicit Win32FormSurfaces(Win32HostedViews hosted = {});

  // Makes a Win32FormSurface; error 429 when the process cannot make windows
  // (no window station or display driver).
  std::unique_ptr<FormSurface> CreateSurface(const SurfaceStyle& style, FormSurfaceEvents& events) override;
  // The primary screen's size in pixels.
  double ScreenWidth() override;
  double ScreenHeight() override;
  double TwipsPerPixelX() override;
  double TwipsPerPixelY() override;

 private:
  Win32HostedViews hosted_;
  // Runs what ended windows leave for later; shared with the surfaces, which may outlive this.
  std::shared_ptr<adapters::Win32Poster> later_;
};

}  // namespace plumeta::form
