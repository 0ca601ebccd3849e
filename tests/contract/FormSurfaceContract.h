#pragma once

// What every form surface promises its window model. A test file instantiates
// the suite with its implementations: each is a type with a member `surfaces`
// (a FormSurfaces) and these members that act as the person at the screen and
// the window system's clock:
//   void Click(FormSurface&, StringView name, ControlId id)  clicks a shown button;
//   void Close(FormSurface&)                    the window manager's close command;
//   void Activate(FormSurface&)                 makes the (shown) window the active one;
//   void Resize(FormSurface&, double w, double h)  the user gives the shown window this client size;
//   bool WaitFor(std::function<bool()>, int ms) lets time pass until the condition holds;
//   void Settle()                               runs what ended windows left for later.
// The rules of the window (names, twips, which clicks count) are the model's
// and are not asked of a surface.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FormSurface.h"

namespace plumeta::contract {

// Records what a surface reports; a test may act inside a click.
class SurfaceRecorder : public FormSurfaceEvents {
 public:
  std::vector<std::string> events;
  std::function<void()> on_click;

  void Clicked(ControlId button) override {
    events.push_back("Clicked(" + std::to_string(button) + ")");
    if (on_click) on_click();
  }
  void TimerTicked(ControlId timer) override { events.push_back("Tick(" + std::to_string(timer) + ")"); }
  void Resized() override { events.push_back("Resized"); }
  void StateChanged() override { events.push_back("StateChanged"); }
  void Activated() override { events.push_back("Activated"); }
  void CloseRequested() override { events.push_back("CloseRequested"); }

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }
};

template <class Impl>
class FormSurfaceContract : public ::testing::Test {
 protected:
  static constexpr ControlId kTimer = 0;
  static constexpr ControlId kGo = 1;
  static constexpr ControlId kImage = 2;
  static constexpr ControlId kHosted = 3;

  FormSurfaceContract() {
    SurfaceStyle style;
    style.caption = u"Test";
    style.max_button = false;
    surface = impl.surfaces.CreateSurface(style, events);
    ButtonLook go;
    go.caption = u"&Go";
    go.accessible_name = u"Go";
    surface->AddButton(kGo, u"cmdGo", go);
    surface->AddImage(kImage, u"imgPicture", true);
    surface->AddHostedView(kHosted, u"Gadget1", nullptr);  // nothing to show: the place is kept
    surface->PlaceControl(kGo, PixelRect{10, 10, 80, 30});
    surface->PlaceControl(kImage, PixelRect{10, 50, 100, 100});
    surface->PlaceControl(kHosted, PixelRect{120, 50, 160, 100});
    surface->SetClientRect(PixelRect{100, 80, 300, 200});
  }
  ~FormSurfaceContract() override {
    surface.reset();
    impl.Settle();
  }

  // Shows the window and forgets what showing it reported.
  void ShowQuietly() {
    surface->Show();
    events.events.clear();
  }

  Impl impl;
  SurfaceRecorder events;
  std::unique_ptr<FormSurface> surface;
};

TYPED_TEST_SUITE_P(FormSurfaceContract);

TYPED_TEST_P(FormSurfaceContract, IsMadeHiddenWithAHandleOnAScreenWithMetrics) {
  FormSurface& s = *this->surface;
  EXPECT_FALSE(s.IsShown());
  EXPECT_NE(s.Handle(), 0);
  EXPECT_EQ(s.State(), WindowState::kNormal);
  EXPECT_FALSE(s.HasActiveControl());
  EXPECT_GT(this->impl.surfaces.TwipsPerPixelX(), 0);
  EXPECT_GT(this->impl.surfaces.TwipsPerPixelY(), 0);
  EXPECT_GT(this->impl.surfaces.ScreenWidth(), 0);
  EXPECT_GT(this->impl.surfaces.ScreenHeight(), 0);
  const PixelMargins frame = s.Frame();
  EXPECT_GE(frame.left, 0);
  EXPECT_GE(frame.top, 0);
  EXPECT_GE(frame.right, 0);
  EXPECT_GE(frame.bottom, 0);
  EXPECT_TRUE(this->events.events.empty());
}

TYPED_TEST_P(FormSurfaceContract, TheClientAreaReadsBackAsPlacedAndShowsAndHides) {
  FormSurface& s = *this->surface;
  PixelRect r = s.ClientRect();
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
  s.SetClientRect(PixelRect{120, 90, 333, 211});
  r = s.ClientRect();
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.width, 333);
  EXPECT_EQ(r.height, 211);
  s.Show();
  EXPECT_TRUE(s.IsShown());
  EXPECT_EQ(s.ClientRect().width, 333);
  s.Hide();
  EXPECT_FALSE(s.IsShown());
}

TYPED_TEST_P(FormSurfaceContract, ControlsAreMadeShownAndEnabledAndKeepWhatTheyAreTold) {
  FormSurface& s = *this->surface;
  for (ControlId id : {this->kGo, this->kImage, this->kHosted}) {
    EXPECT_TRUE(s.ControlVisible(id)) << id;
    EXPECT_TRUE(s.ControlEnabled(id)) << id;
    s.SetControlVisible(id, false);
    s.SetControlEnabled(id, false);
    EXPECT_FALSE(s.ControlVisible(id)) << id;
    EXPECT_FALSE(s.ControlEnabled(id)) << id;
    s.SetControlVisible(id, true);
    s.SetControlEnabled(id, true);
    EXPECT_TRUE(s.ControlVisible(id)) << id;
    EXPECT_TRUE(s.ControlEnabled(id)) << id;
  }
  // A number no control has is neither shown nor enabled, and changes nothing.
  s.SetControlVisible(99, true);
  EXPECT_FALSE(s.ControlVisible(99));
  EXPECT_FALSE(s.ControlEnabled(99));
  s.SetButtonText(this->kGo, u"&Stop");
  s.SetButtonFontSize(this->kGo, 11.25f);
  s.SetPicture(this->kImage, nullptr);
  EXPECT_TRUE(this->events.events.empty());
}

TYPED_TEST_P(FormSurfaceContract, AClickOnAButtonIsReported) {
  this->ShowQuietly();
  this->impl.Click(*this->surface, u"cmdGo", this->kGo);
  EXPECT_EQ(this->events.events, std::vector<std::string>{"Clicked(1)"});
}

TYPED_TEST_P(FormSurfaceContract, AStartedTimerTicksUntilItIsStopped) {
  FormSurface& s = *this->surface;
  s.StartTimer(this->kTimer, 10);
  EXPECT_TRUE(this->impl.WaitFor([&] { return this->events.Count("Tick(0)") >= 2; }, 5000));
  s.StopTimer(this->kTimer);
  const int ticks = this->events.Count("Tick(0)");
  EXPECT_FALSE(this->impl.WaitFor([&] { return this->events.Count("Tick(0)") > ticks; }, 100));
  s.StartTimer(this->kTimer, 10);
  EXPECT_TRUE(this->impl.WaitFor([&] { return this->events.Count("Tick(0)") > ticks; }, 5000));
}

TYPED_TEST_P(FormSurfaceContract, AnEndedWindowReportsNothingMore) {
  FormSurface& s = *this->surface;
  this->ShowQuietly();
  s.StartTimer(this->kTimer, 10);
  s.End();
  EXPECT_FALSE(s.IsShown());
  EXPECT_FALSE(this->impl.WaitFor([&] { return !this->events.events.empty(); }, 100));
  s.StartTimer(this->kTimer, 10);
  s.Show();
  EXPECT_FALSE(this->impl.WaitFor([&] { return !this->events.events.empty(); }, 100));
  EXPECT_FALSE(s.IsShown());
}

TYPED_TEST_P(FormSurfaceContract, TheCloseCommandIsReportedAndTheWindowStays) {
  this->ShowQuietly();
  this->impl.Close(*this->surface);
  EXPECT_EQ(this->events.events, std::vector<std::string>{"CloseRequested"});
  EXPECT_TRUE(this->surface->IsShown());
}

TYPED_TEST_P(FormSurfaceContract, ActivationIsReported) {
  this->ShowQuietly();
  this->impl.Activate(*this->surface);
  ASSERT_FALSE(this->events.events.empty());
  EXPECT_EQ(this->events.events.back(), "Activated");
}

TYPED_TEST_P(FormSurfaceContract, AResizeByTheUserIsReported) {
  this->ShowQuietly();
  this->impl.Resize(*this->surface, 400, 250);
  EXPECT_GE(this->events.Count("Resized"), 1);
  EXPECT_EQ(this->surface->ClientRect().width, 400);
  EXPECT_EQ(this->surface->ClientRect().height, 250);
}

TYPED_TEST_P(FormSurfaceContract, TopmostKeepsAShownWindowShown) {
  FormSurface& s = *this->surface;
  s.Show();
  s.SetTopmost(true, kSwpNoMove | kSwpNoSize);
  EXPECT_TRUE(s.IsShown());
  s.SetTopmost(false, kSwpNoMove | kSwpNoSize);
  EXPECT_TRUE(s.IsShown());
  s.BringToFront();
  EXPECT_TRUE(s.IsShown());
}

TYPED_TEST_P(FormSurfaceContract, AClickMayEndAndDestroyItsWindow) {
  this->ShowQuietly();
  this->events.on_click = [this] {
    this->surface->End();
    this->surface.reset();
  };
  this->impl.Click(*this->surface, u"cmdGo", this->kGo);
  EXPECT_EQ(this->surface, nullptr);
  EXPECT_EQ(this->events.events, std::vector<std::string>{"Clicked(1)"});
  this->impl.Settle();
}

REGISTER_TYPED_TEST_SUITE_P(FormSurfaceContract, IsMadeHiddenWithAHandleOnAScreenWithMetrics,
                            TheClientAreaReadsBackAsPlacedAndShowsAndHides,
                            ControlsAreMadeShownAndEnabledAndKeepWhatTheyAreTold, AClickOnAButtonIsReported,
                            AStartedTimerTicksUntilItIsStopped, AnEndedWindowReportsNothingMore,
                            TheCloseCommandIsReportedAndTheWindowStays, ActivationIsReported,
                            AResizeByTheUserIsReported, TopmostKeepsAShownWindowShown,
                            AClickMayEndAndDestroyItsWindow);

}  // namespace plumeta::contract
