#pragma once

#include <memory>

#include "adapters/qt/form/HostedViews.h"
#include "platform/FormSurface.h"

namespace plumeta::form {

// The form surfaces on Qt Widgets (needs a QApplication on the calling
// thread). Twips follow the primary screen's logical resolution: a pixel is
// 1440 / logical DPI twips (15 at 96 DPI).
class QtFormSurfaces : public FormSurfaces {
 public:
  explicit QtFormSurfaces(HostedViews hosted = {}) : hosted_(std::move(hosted)) {}

  // Makes a QtFormSurface; error 429 when the process has no QApplication.
  std::unique_ptr<FormSurface> CreateSurface(const SurfaceStyle& style, FormSurfaceEvents& events) override;
  // The primary screen's size in pixels; 0 when there is no screen.
  double ScreenWidth() override;
  double ScreenHeight() override;
  double TwipsPerPixelX() override;
  double TwipsPerPixelY() override;

 private:
  HostedViews hosted_;
};

}  // namespace plumeta::form
