#pragma once

#include "platform/FormToolkit.h"

namespace plumeta::server {

// A window toolkit that makes no windows: creating a form fails with error
// 429, so a device's Initialize reports and returns False. It stands in until
// the Qt form toolkit (adapters/linux/form) is part of the build; the screen
// answers as a 1920 x 1080 screen at 15 twips per pixel.
class NoFormToolkit : public FormToolkit {
 public:
  std::unique_ptr<Form> CreateForm(const FormDesign& design, FormEvents& events) override;
  double ScreenWidth() override { return 1920 * 15.0; }
  double ScreenHeight() override { return 1080 * 15.0; }
  double TwipsPerPixelX() override { return 15.0; }
  double TwipsPerPixelY() override { return 15.0; }
};

}  // namespace plumeta::server
