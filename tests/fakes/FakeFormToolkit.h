#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "capture/FormModel.h"
#include "capture/FormToolkit.h"
#include "fakes/FakeFormSurface.h"

namespace plumeta::fakes {

class FakeFormToolkit;

// The program's own window model (FormModel) on a FakeFormSurface, with every
// change the program asks of it recorded in order and the test acting as the
// person at the screen (clicks, timers, the close box, resizes). Records read
// like "Form.Left=2000", "m_CmdNext.Enabled=False", "Show",
// "SetTopmost(True,3)", "Unload(1)"; they are made before the model takes
// the change (a refused value is recorded too); reads are not recorded.
class FakeForm : public Form, private FormEvents {
 public:
  FakeForm(FakeFormToolkit& toolkit, const FormDesign& design, FormEvents& events);
  ~FakeForm() override;

  // --- What the test does.

  // Clicks a button; returns whether the click reached the events (not when
  // the button is disabled or hidden or the form is gone).
  bool Click(StringView button);
  // Fires a timer now; returns whether it reached the events (it is enabled).
  bool FireTimer(StringView timer);
  // Lets `ms` milliseconds pass: every enabled timer whose interval runs out
  // fires, in the order of its due time (a timer may fire several times).
  void Advance(std::int64_t ms);
  // The user's close command on the window: QueryUnload with reason 0, then Unload.
  void CloseBox();
  // The window becomes the active window.
  void Activate();
  // The user resizes the window (outer size in twips).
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
  // Returns whether the timer is enabled.
  bool TimerEnabled(StringView timer) const;
  // The model and the surface it draws on, with the surface's own records.
  FormModel& Model() const { return *model_; }
  FakeFormSurface& Surface() const { return *surface_; }

  // --- Form
  bool IsLoaded() override { return model_->IsLoaded(); }
  double Left() override { return model_->Left(); }
  void SetLeft(double twips) override;
  double Top() override { return model_->Top(); }
  void SetTop(double twips) override;
  double Width() override { return model_->Width(); }
  void SetWidth(double twips) override;
  double Height() override { return model_->Height(); }
  void SetHeight(double twips) override;
  double ScaleWidth() override { return model_->ScaleWidth(); }
  double ScaleHeight() override { return model_->ScaleHeight(); }
  WindowState State() override { return model_->State(); }
  String Caption() override { return model_->Caption(); }
  void SetCaption(const String& caption) override;
  void Show() override;
  void Hide() override;
  bool Visible() override { return model_->Visible(); }
  void Refresh() override;
  void SetTopmost(bool topmost, std::uint32_t flags) override;
  void BringToTop() override;
  std::int32_t Handle() override { return model_->Handle(); }
  bool HasActiveControl() override { return model_->HasActiveControl(); }
  void Unload() override;
  std::vector<ControlInfo> Controls() override { return model_->Controls(); }
  Variant GetProperty(StringView control, StringView property) override {
    return model_->GetProperty(control, property);
  }
  void SetProperty(StringView control, StringView property, const Variant& value) override;
  void SetPicture(StringView control, std::shared_ptr<Picture> picture) override;

  // Properties the fake refuses (raising 380), by "control.Property".
  std::vector<std::string> refuse;

 private:
  // FormEvents: counted, then passed on to the program's events.
  void OnActivate() override { events_->OnActivate(); }
  void OnResize() override { events_->OnResize(); }
  void OnQueryUnload(std::int16_t& cancel, std::int16_t unload_mode) override {
    events_->OnQueryUnload(cancel, unload_mode);
  }
  void OnUnload(std::int16_t& cancel) override { events_->OnUnload(cancel); }
  void OnClick(StringView control) override;
  void OnTimer(StringView timer) override;

  void Require() const;
  void Record(std::string text);
  // The control's number on the surface, or -1.
  ControlId IdOf(StringView control) const;

  FakeFormToolkit& toolkit_;
  FormDesign design_;
  FormEvents* events_;
  double frame_width_, frame_height_;
  std::vector<std::string> records_;
  // The calls that reached the events, counted where a form gone cannot take them away.
  std::shared_ptr<std::int64_t> delivered_ = std::make_shared<std::int64_t>(0);
  std::unique_ptr<FormModel> model_;
  FakeFormSurface* surface_ = nullptr;
};

// Makes FakeForms on a fake screen of the test's size (19200 x 10800 twips,
// 15 twips per pixel unless set; see FakeScreen).
class FakeFormToolkit : public FormToolkit, public FakeScreen {
 public:
  // Makes CreateForm fail with this error number (0: never).
  std::int32_t create_error = 0;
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
  // The surfaces the forms are drawn on.
  FakeFormSurfaces& Surfaces() { return surfaces_; }

 private:
  friend class FakeForm;
  FakeFormSurfaces surfaces_{*this};
  std::vector<FakeForm*> forms_;
};

}  // namespace plumeta::fakes
