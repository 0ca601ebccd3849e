#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "adapters/qt/form/FormWindow.h"
#include "adapters/qt/form/HostedViews.h"
#include "platform/FormSurface.h"

class QTimer;

namespace plumeta::form {

// A form surface on Qt Widgets: a top-level window with push buttons, image
// boxes, timers (QTimer) and the views of hosted controls. It draws what its
// model asks and forwards what Qt reports: clicks, ticks, resizes,
// activation and the close command. The window's rules are its model's
// (capture/FormModel).
//
// Ending or destroying the surface from inside one of its own event calls is
// safe: the window's widgets then go when the event loop next runs, and no
// call reaches the surface or its events afterwards. The surface lets go of a
// hosted control only when the event loop next runs, since the call that ends
// the window may be one of that control's own (a pen event).
class QtFormSurface : public FormSurface, private FormWindow::Listener {
 public:
  QtFormSurface(const HostedViews& hosted, const SurfaceStyle& style, FormSurfaceEvents& events);
  ~QtFormSurface() override;
  QtFormSurface(const QtFormSurface&) = delete;
  QtFormSurface& operator=(const QtFormSurface&) = delete;

  // --- FormSurface
  void AddButton(ControlId id, StringView name, const ButtonLook& look) override;
  void AddImage(ControlId id, StringView name, bool stretch) override;
  void AddHostedView(ControlId id, StringView name, const ObjectRef& hosted) override;
  void SetTabOrder(const std::vector<ControlId>& order) override;
  void RaiseControl(ControlId id) override;
  void LowerControl(ControlId id) override;
  void PlaceControl(ControlId id, const PixelRect& rect) override;
  void SetControlVisible(ControlId id, bool visible) override;
  bool ControlVisible(ControlId id) override;
  void SetControlEnabled(ControlId id, bool enabled) override;
  bool ControlEnabled(ControlId id) override;
  void SetButtonText(ControlId id, const String& caption) override;
  void SetButtonFontSize(ControlId id, float points) override;
  void SetPicture(ControlId id, std::shared_ptr<Picture> picture) override;
  void StartTimer(ControlId id, std::int32_t interval_ms) override;
  void StopTimer(ControlId id) override;
  void SetCaption(const String& caption) override;
  void SetClientRect(const PixelRect& rect) override;
  PixelRect ClientRect() override;
  PixelMargins Frame() override;
  WindowState State() override;
  void Show() override;
  void Hide() override;
  bool IsShown() override;
  void Repaint() override;
  void SetTopmost(bool topmost, std::uint32_t flags) override;
  void BringToFront() override;
  std::int32_t Handle() override;
  bool HasActiveControl() override;
  void End() override;

  // --- What a person at the screen does.

  // Presses the button of that accessible name (compared without case) as a
  // click does. Returns false, and nothing happens, when the window is not on
  // the screen or there is no such button or it is disabled or hidden. The
  // surface may be gone when this returns.
  bool PressButton(StringView accessible_name);
  // Closes the window as the window manager's close command does. Returns
  // false when the window is not on the screen.
  bool RequestClose();

  // The window's widget; null once ended.
  QWidget* Window() const { return window_.data(); }
  // The widget of a control by its name (compared without case); null for a
  // timer or an unknown name.
  QWidget* ControlWidget(StringView name) const;

 private:
  struct Control {
    ControlId id = 0;
    String name;
    QPointer<QWidget> widget;
    ObjectRef hosted;
    bool hosted_view = false;  // the widget belongs to the hosted control
  };

  // FormWindow::Listener
  void WindowResized() override;
  void WindowStateChanged() override;
  void WindowActivated() override;
  void WindowCloseRequested() override;

  Control& Add(ControlId id, StringView name, QWidget* widget);
  QWidget* WidgetOf(ControlId id) const;
  // Runs one call into the events, counting the nesting; the surface may be gone afterwards.
  template <class F>
  void Report(F&& call);

  HostedViews hosted_views_;
  SurfaceStyle style_;
  FormSurfaceEvents* events_;
  QPointer<FormWindow> window_;
  std::vector<Control> controls_;
  std::vector<std::pair<ControlId, QPointer<QTimer>>> timers_;
  std::vector<std::function<void()>> detach_;
  bool ended_ = false;
  int depth_ = 0;
  // Expires with the surface: calls from Qt check it before they touch the surface.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plumeta::form
