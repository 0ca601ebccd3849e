#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "capture/Form.h"
#include "capture/FormDesign.h"
#include "capture/Twips.h"
#include "platform/FormSurface.h"

namespace plumeta {

// The model of one window: the Form the capture window works with, drawn on a
// FormSurface of the platform. It holds the window's rules, once for every
// window system:
//
// - the design: the surface makes the window and its controls from it;
// - the controls and their properties by name, compared without case, with
//   their checks (380 for a refused value, 438 for a missing control or
//   property, 91 once unloaded);
// - places and sizes in twips, given to the surface in whole pixels at the
//   screen's twips per pixel and read back as set while the surface still has
//   the pixels they gave;
// - the timers: "Enabled" True or a new interval starts the count afresh, an
//   interval of 0 never fires, a timer of an unloaded window does nothing;
// - clicks: none from a disabled or hidden button, whatever the surface reports;
// - size changes: OnResize once for each change of the outer size, before the
//   setter that made it returns, and for each change of the window state;
// - the unload protocol: OnQueryUnload with the reason (a cancel there keeps
//   the window), OnUnload, then the window is gone and the surface ended.
//
// Unloading or destroying the model from inside one of its own event calls is
// safe: no call reaches the model or its events afterwards, and the surface
// keeps what is still in use until its own calls have returned.
class FormModel : public Form, private FormSurfaceEvents {
 public:
  // Makes the window of `design` on a new surface of `surfaces`, hidden.
  FormModel(FormSurfaces& surfaces, const FormDesign& design, FormEvents& events);
  ~FormModel() override;
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  // The surface the window is drawn on (while the model exists).
  FormSurface& Surface() const { return *surface_; }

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

 private:
  struct Control {
    ControlDesign design;  // without the hosted object, which the surface holds
    ControlId id = 0;
    PixelRect rect;
    RememberedTwips left, top, width, height;
    float font_size = 0;
    String caption;
    bool timer_enabled = false;
    std::int32_t interval = 0;
  };

  // FormSurfaceEvents
  void Clicked(ControlId button) override;
  void TimerTicked(ControlId timer) override;
  void Resized() override;
  void StateChanged() override;
  void Activated() override;
  void CloseRequested() override;

  void Build(Control& control, const ControlDesign& design);
  void Require() const;
  Control& Find(StringView name);
  Control* FindId(ControlId id);
  double Tx() const;
  double Ty() const;
  // Sets the client area's place and size in pixels, then reports a size change.
  void SetClientGeometry(const PixelRect& rect);
  // Tells the events of a change of the outer size since the last report.
  void ReportResize();
  void SetTimerProperty(Control& c, StringView property, const Variant& value);
  void DoUnload(std::int16_t reason);

  FormSurfaces& surfaces_;
  FormEvents* events_;
  std::unique_ptr<FormSurface> surface_;
  std::vector<Control> controls_;
  String caption_;
  bool loaded_ = true;
  bool setting_geometry_ = false;
  RememberedTwips left_, top_, width_, height_;
  double reported_width_ = 0, reported_height_ = 0;
  // Expires with the model: an event handler may destroy the model it came from.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plumeta
