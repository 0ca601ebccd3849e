#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

#include "adapters/qt/form/FormWindow.h"
#include "adapters/qt/form/Twips.h"
#include "platform/FormToolkit.h"

class QTimer;

namespace plumeta::pad {
class VirtualPadDevice;
}

namespace plumeta::form {

class QtFormToolkit;

// A form on Qt Widgets: a top-level window with push buttons, image boxes,
// timers and the widget of a hosted pad control. It holds no logic of the
// window it shows: it builds the design, keeps places and sizes in twips and
// tells its FormEvents of clicks, ticks, resizes, activation and the close
// command.
//
// Unloading, or destroying the form, from inside one of its own event calls
// is safe: the window's widgets then go when the event loop next runs, and
// no call reaches the form or its events afterwards. The form lets go of a
// hosted control only when the event loop next runs, since the call that
// ends the form may be one of that control's own (a pen event).
//
// A hosted control of our pad (pad::ScrivexControl) bound to the virtual pad
// lets the pad's scripted signer press the buttons (by their accessible
// names) and close the window, for as long as the window is loaded.
class QtForm : public Form, private FormWindow::Listener {
 public:
  QtForm(QtFormToolkit& toolkit, const FormDesign& design, FormEvents& events);
  ~QtForm() override;
  QtForm(const QtForm&) = delete;
  QtForm& operator=(const QtForm&) = delete;

  // --- Form
  bool IsLoaded() override { return loaded_; }
  double Left() override;
  void SetLeft(double twips) override;
  double Top() override;
  void SetTop(double twips) override;
  double Width() override;
  void SetWidth(double twips) override;
  double Height() override;
  void SetHeight(double twips) override;
  double ScaleWidth() override;
  double ScaleHeight() override;
  WindowState State() override;
  String Caption() override;
  void SetCaption(const String& caption) override;
  void Show() override;
  void Hide() override;
  bool Visible() override;
  void Refresh() override;
  void SetTopmost(bool topmost, std::uint32_t flags) override;
  void BringToTop() override;
  std::int32_t Handle() override;
  bool HasActiveControl() override;
  void Unload() override;
  std::vector<ControlInfo> Controls() override;
  Variant GetProperty(StringView control, StringView property) override;
  void SetProperty(StringView control, StringView property, const Variant& value) override;
  void SetPicture(StringView control, std::shared_ptr<Picture> picture) override;

  // --- What a person at the screen does.

  // Presses the button of that accessible name as a click does. Returns false,
  // and nothing is raised, when there is no such button or it is disabled or
  // not on the screen. The form may be gone when this returns.
  bool PressButton(StringView accessible_name);
  // Closes the window as the window manager's close command does (unload
  // reason 0). Returns false when the window is not on the screen.
  bool RequestClose();

  // The window's widget; null once unloaded.
  QWidget* Window() const { return window_.data(); }
  // The widget of a button, image box or hosted control; null for a timer or an unknown name.
  QWidget* ControlWidget(StringView name) const;

 private:
  struct Control;

  // FormWindow::Listener
  void WindowResized() override;
  void WindowStateChanged() override;
  void WindowActivated() override;
  void WindowCloseRequested() override;

  void Require() const;
  Control& Find(StringView name);
  const Control* FindConst(StringView name) const;
  void BuildControl(Control& control);
  void ConnectSigner(const ObjectRef& hosted);
  // The frame of the window around the client area, in pixels.
  QMargins Frame() const;
  double Tx() const;
  double Ty() const;
  // Sets the client area's place and size in pixels, then reports a size change.
  void SetClientGeometry(const QRect& rect);
  // Tells the events of a size change (outer size in twips) since the last report.
  void ReportResize();
  void DoUnload(std::int16_t reason);
  // Ends the window: timers off, the signer's hook out, the hosted widget
  // handed back to its control, the widgets deleted (later, inside an event).
  void Teardown();
  // Runs one call into the events, counting the nesting; the form may be gone afterwards.
  template <class F>
  void Deliver(F&& call);

  QtFormToolkit& toolkit_;
  FormEvents* events_;
  QPointer<FormWindow> window_;
  std::vector<Control> controls_;
  bool loaded_ = true;
  bool setting_geometry_ = false;
  int depth_ = 0;
  RememberedTwips left_, top_, width_, height_;
  double reported_width_ = 0, reported_height_ = 0;
  pad::VirtualPadDevice* signer_device_ = nullptr;
  int signer_hook_ = 0;
  // Expires with the form: calls from Qt check it before they touch the form.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plumeta::form
