#pragma once

// The capture window's form as the tests of the real window reach it: the
// model's members (what the program sees) and the widgets of the Qt surface
// it is drawn on (what a person sees).

#include <QWidget>
#include <memory>

#include "adapters/qt/form/QtFormSurface.h"
#include "capture/FormModel.h"
#include "capture/SignCaptureForm.h"

namespace plumeta::testing_support {

class QtFormView {
 public:
  // Reaches the form of whatever window `window` holds at the time of each call.
  explicit QtFormView(const std::shared_ptr<SignCaptureForm>& window) : window_(window) {}

  // The window's model; its Qt surface.
  FormModel& Model() const { return dynamic_cast<FormModel&>(*window_->form()); }
  form::QtFormSurface& Surface() const { return dynamic_cast<form::QtFormSurface&>(Model().Surface()); }

  double Left() const { return Model().Left(); }
  double Top() const { return Model().Top(); }
  double Width() const { return Model().Width(); }
  double Height() const { return Model().Height(); }
  double ScaleWidth() const { return Model().ScaleWidth(); }
  double ScaleHeight() const { return Model().ScaleHeight(); }
  Variant GetProperty(StringView control, StringView property) const {
    return Model().GetProperty(control, property);
  }
  void SetPicture(StringView control, std::shared_ptr<Picture> picture) const {
    Model().SetPicture(control, std::move(picture));
  }

  QWidget* Window() const { return Surface().Window(); }
  QWidget* ControlWidget(StringView name) const { return Surface().ControlWidget(name); }
  bool RequestClose() const { return Surface().RequestClose(); }
  bool PressButton(StringView accessible_name) const { return Surface().PressButton(accessible_name); }

 private:
  const std::shared_ptr<SignCaptureForm>& window_;
};

}  // namespace plumeta::testing_support
