#pragma once

#include <memory>

#include "capture/FormToolkit.h"
#include "platform/FormSurface.h"

namespace plumeta {

// The program's form toolkit: every form a FormModel on a new surface of the
// platform's window system; the screen's pixels told in twips.
class SurfaceFormToolkit : public FormToolkit {
 public:
  explicit SurfaceFormToolkit(FormSurfaces& surfaces) : surfaces_(surfaces) {}

  std::unique_ptr<Form> CreateForm(const FormDesign& design, FormEvents& events) override;
  double ScreenWidth() override;
  double ScreenHeight() override;
  double TwipsPerPixelX() override { return surfaces_.TwipsPerPixelX(); }
  double TwipsPerPixelY() override { return surfaces_.TwipsPerPixelY(); }

 private:
  FormSurfaces& surfaces_;
};

}  // namespace plumeta
