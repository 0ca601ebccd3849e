#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FormSurface.h"

namespace plumeta::fakes {

// The screen and window manager of the fake surfaces, set in twips as a test
// thinks of them (the surfaces work in pixels of `twips_per_pixel`): a screen
// of 19200 x 10800 twips at 15 twips a pixel, windows with a frame of 120 x
// 405 twips (outer minus client size).
struct FakeScreen {
  double screen_width = 19200;
  double screen_height = 10800;
  double twips_per_pixel_x = 15;
  double twips_per_pixel_y = 15;
  // The frame every new window gets: half the width on each side, the rest of the height on top.
  double frame_width = 120;
  double frame_height = 405;
  // A window manager that holds the outer size at or below these (0: no
  // limit) and answers every size the program asks for with a resize, even
  // when it keeps the size it had.
  double max_outer_width = 0;
  double max_outer_height = 0;
};

class FakeFormSurfaces;

// A window that records every primitive call in order and reports what the
// test does as a window system would: clicks (on any button, as Wine does),
// timer ticks by a clock of its own, resizes, activation, the close command.
// Records read like "AddButton(1,cmdGo)", "Place(1,10,10,80,30)",
// "Enabled(1,False)", "StartTimer(0,100)", "Client(100,77,300,200)", "Show",
// "End"; reads are not recorded.
class FakeFormSurface : public FormSurface {
 public:
  FakeFormSurface(FakeFormSurfaces& owner, const SurfaceStyle& style, FormSurfaceEvents& events);
  ~FakeFormSurface() override;

  // --- What the test does, as a person or the window system.

  // Clicks a button (reported whether it is enabled or not).
  void Click(ControlId button);
  // Fires a started timer now and starts its count afresh; returns whether it was started.
  bool Tick(ControlId timer);
  // Lets `ms` milliseconds pass: every started timer whose interval runs out
  // ticks, in the order of its due time (a timer may tick several times).
  void Advance(std::int64_t ms);
  // The user's close command.
  void RequestClose();
  // The window becomes the active window.
  void Activate();
  // The user resizes the window to this outer size in pixels.
  void UserResize(double outer_width, double outer_height);
  // The user minimises, maximises or restores the window.
  void SetState(WindowState state);
  // Gives a control the input focus.
  void Focus(ControlId control);

  // --- What the test reads.
  const std::vector<std::string>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  const SurfaceStyle& Style() const { return style_; }
  bool Ended() const { return ended_; }
  // The picture last set on an image box.
  std::shared_ptr<Picture> PictureOf(ControlId control) const;
  // The hosted object of a hosted view (held until the surface goes).
  ObjectRef HostedOf(ControlId control) const;
  // A control's place in pixels; whether a timer is started.
  PixelRect PlaceOf(ControlId control) const;
  bool TimerStarted(ControlId timer) const;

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
  PixelRect ClientRect() override { return client_; }
  PixelMargins Frame() override { return frame_; }
  WindowState State() override { return state_; }
  void Show() override;
  void Hide() override;
  bool IsShown() override { return shown_; }
  void Repaint() override;
  void SetTopmost(bool topmost, std::uint32_t flags) override;
  void BringToFront() override;
  std::int32_t Handle() override { return handle_; }
  bool HasActiveControl() override { return has_focus_control_; }
  void End() override;

 private:
  struct Control {
    String name;
    bool visible = true;
    bool enabled = true;
    PixelRect place;
    std::shared_ptr<Picture> picture;
    ObjectRef hosted;
  };
  struct Timer {
    bool started = false;
    std::int32_t interval = 0;
    std::int64_t due = 0;
  };
  void Record(std::string text);
  Control* Find(ControlId id);
  const Control* Find(ControlId id) const;
  // Runs one report; returns whether the surface still exists afterwards.
  template <class F>
  bool Report(F&& call);

  FakeFormSurfaces& owner_;
  SurfaceStyle style_;
  FormSurfaceEvents* events_;
  std::map<ControlId, Control> controls_;
  std::map<ControlId, Timer> timers_;
  std::vector<std::string> records_;
  PixelRect client_;
  PixelMargins frame_;
  WindowState state_ = WindowState::kNormal;
  bool shown_ = false;
  bool ended_ = false;
  bool has_focus_control_ = false;
  std::int32_t handle_;
  std::int64_t now_ = 0;
  // Expires with the surface: a report may end the surface it came from.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Makes FakeFormSurfaces on a FakeScreen.
class FakeFormSurfaces : public FormSurfaces {
 public:
  explicit FakeFormSurfaces(const FakeScreen& screen) : screen_(screen) {}

  std::unique_ptr<FormSurface> CreateSurface(const SurfaceStyle& style, FormSurfaceEvents& events) override;
  double ScreenWidth() override { return screen_.screen_width / screen_.twips_per_pixel_x; }
  double ScreenHeight() override { return screen_.screen_height / screen_.twips_per_pixel_y; }
  double TwipsPerPixelX() override { return screen_.twips_per_pixel_x; }
  double TwipsPerPixelY() override { return screen_.twips_per_pixel_y; }

  const FakeScreen& Screen() const { return screen_; }
  // The surfaces made so far that still exist, oldest first; the newest or null.
  const std::vector<FakeFormSurface*>& Surfaces() const { return surfaces_; }
  FakeFormSurface* Last() const { return surfaces_.empty() ? nullptr : surfaces_.back(); }

 private:
  friend class FakeFormSurface;
  const FakeScreen& screen_;
  std::vector<FakeFormSurface*> surfaces_;
  std::int32_t next_handle_ = 0x10010;
};

}  // namespace plumeta::fakes
