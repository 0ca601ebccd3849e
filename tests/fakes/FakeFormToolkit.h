#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "platform/FormToolkit.h"

namespace plumeta::fakes {

class FakeFormToolkit;

// A form that keeps every size exactly as set, records every change in order
// and raises its events when the test says (timers, clicks, the close box).
// Records read like "Form.Left=2000", "m_CmdNext.Enabled=False", "Show",
// "SetTopmost(True,3)"; reads are not recorded.
class FakeForm : public Form {
 public:
  FakeForm(FakeFormToolkit& toolkit, const FormDesign& design, FormEvents& events);
  ~FakeForm() override;

  // --- What the test does.

  // Clicks a button; returns false (and raises nothing) when it is disabled,
  // hidden or the form is gone.
  bool Click(StringView button);
  // Fires a timer now when it is enabled; returns whether it fired.
  bool FireTimer(StringView timer);
  // Lets `ms` milliseconds pass: every enabled timer whose interval runs out
  // fires, in the order of its due time (a timer may fire several times).
  void Advance(std::int64_t ms);
  // The user's close command on the window: QueryUnload with reason 0, then Unload.
  void CloseBox();
  // The window becomes the active window.
  void Activate();
  // The user resizes the window (outer size).
  void UserResize(double width, double height);
  // Sets the window state (as the user minimising or maximising it would).
  void SetState(WindowState state);
  // Gives a control the input focus.
  void Focus(StringView control);

  // --- What the test reads.
  const std::vector<std::string>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  const FormDesign& Design() const { return design_; }
  // The current value of a control property, read without recording; Empty when missing.
  Variant Property(StringView control, StringView property) const;
  // The picture last set on an image control.
  std::shared_ptr<Picture> PictureOf(StringView control) const;
  // The frame of the window: outer size minus client size.
  double FrameWidth() const { return frame_width_; }
  double FrameHeight() const { return frame_height_; }
  // The timer's current count in milliseconds since it was (re)started.
  bool TimerEnabled(StringView timer) const;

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

  // Properties the fake refuses (raising 380), by "control.Property".
  std::vector<std::string> refuse;

 private:
  struct Control {
    ControlDesign design;
    std::map<std::u16string, Variant> props;
    std::shared_ptr<Picture> picture;
    std::int64_t due = 0;  // timers: when the interval runs out
  };
  void Require() const;
  Control& Find(StringView name);
  const Control* FindConst(StringView name) const;
  void Record(std::string text);
  void Resized();
  void DoUnload(std::int16_t reason);
  // Raises 380 for a place or size the screen cannot take.
  void CheckTwips(double twips, bool size) const;
  // Takes an outer size the program asks for, as the window manager lets it.
  void SetOuter(double& slot, double twips, double limit);

  FakeFormToolkit& toolkit_;
  FormDesign design_;
  FormEvents* events_;
  std::vector<Control> controls_;
  std::vector<std::string> records_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  double frame_width_ = 120, frame_height_ = 405;
  WindowState state_ = WindowState::kNormal;
  String caption_;
  bool visible_ = false;
  bool loaded_ = true;
  bool has_focus_control_ = false;
  std::int32_t handle_;
  std::int64_t now_ = 0;
  // Expires with the form: an event handler may destroy the form it came from.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Makes FakeForms on a screen of the test's size (19200 x 10800 twips,
// 15 twips per pixel unless set).
class FakeFormToolkit : public FormToolkit {
 public:
  double screen_width = 19200;
  double screen_height = 10800;
  double twips_per_pixel_x = 15;
  double twips_per_pixel_y = 15;
  // The frame every new form gets (outer minus client size).
  double frame_width = 120;
  double frame_height = 405;
  // Makes CreateForm fail with this error number (0: never).
  std::int32_t create_error = 0;
  // A window manager that holds the outer size at or below these (0: no
  // limit) and answers every size the program asks for with a resize, even
  // when it keeps the size it had.
  double max_outer_width = 0;
  double max_outer_height = 0;
  // Told of every record of every form as it is made, when set.
  std::function<void(const std::string&)> on_record;

  std::unique_ptr<Form> CreateForm(const FormDesign& design, FormEvents& events) override;
  double ScreenWidth() override { return screen_width; }
  double ScreenHeight() override { return screen_height; }
  double TwipsPerPixelX() override { return twips_per_pixel_x; }
  double TwipsPerPixelY() override { return twips_per_pixel_y; }

  // The forms made so far that still exist, oldest first.
  const std::vector<FakeForm*>& Forms() const { return forms_; }
  // The newest form that still exists, or null.
  FakeForm* Last() const { return forms_.empty() ? nullptr : forms_.back(); }

 private:
  friend class FakeForm;
  std::vector<FakeForm*> forms_;
  std::int32_t next_handle_ = 0x10010;
};

}  // namespace plumeta::fakes
