#pragma once

#include <memory>

#include "capture/Form.h"
#include "capture/FormDesign.h"

namespace plumeta {

// Makes the program's forms and tells the screen's metrics in twips. The
// program's own is SurfaceFormToolkit (a FormModel on each of the platform's
// form surfaces); the tests' fake records what the window writes.
class FormToolkit {
 public:
  virtual ~FormToolkit() = default;

  // Makes the window of a design, hidden, and reports its events to `events`
  // until the window is unloaded or the form object is destroyed.
  virtual std::unique_ptr<Form> CreateForm(const FormDesign& design, FormEvents& events) = 0;

  // The screen's size in twips (0 when there is no screen) and twips per pixel.
  virtual double ScreenWidth() = 0;
  virtual double ScreenHeight() = 0;
  virtual double TwipsPerPixelX() = 0;
  virtual double TwipsPerPixelY() = 0;
};

}  // namespace plumeta
