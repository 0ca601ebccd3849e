#pragma once

#include <memory>

#include "platform/FormToolkit.h"

namespace plumeta::form {

// The window toolkit on Qt Widgets (needs a QApplication on the calling
// thread). Twips follow the primary screen's logical resolution: a pixel is
// 1440 / logical DPI twips (15 at 96 DPI).
class QtFormToolkit : public FormToolkit {
 public:
  // Makes a QtForm; error 429 when the process has no QApplication.
  std::unique_ptr<Form> CreateForm(const FormDesign& design, FormEvents& events) override;
  // The primary screen's size in twips; 0 when there is no screen.
  double ScreenWidth() override;
  double ScreenHeight() override;
  double TwipsPerPixelX() override;
  double TwipsPerPixelY() override;
};

}  // namespace plumeta::form
