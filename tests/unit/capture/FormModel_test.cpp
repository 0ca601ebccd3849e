// The window's rules, once for every window system: the model on the recording
// fake surface, with what it asks of the surface (in pixels) and what it tells
// its events.

#include "capture/FormModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "fakes/FakeFormSurface.h"
#include "helpers/ErrorOf.h"

namespace plumeta {
namespace {

using Strings = std::vector<std::string>;
using testing_support::ErrorOf;

// Records a form's events; a test may act inside any of them.
class Recorder : public FormEvents {
 public:
  // Events in the order raised; clicks and timers carry the control's name.
  Strings events;
  // Optional actions run inside OnClick and OnQueryUnload after the event is recorded, so a test
  // can unload or destroy the model from within an event.
  std::function<void()> on_click, on_query_unload;
  // Values written into the cancel argument of QueryUnload and Unload; a nonzero value keeps the
  // window loaded.
  std::int16_t cancel_query = 0, cancel_unload = 0;

  void OnActivate() override { events.push_back("Activate"); }
  void OnResize() override { events.push_back("Resize"); }
  void OnQueryUnload(std::int16_t& cancel, std::int16_t mode) override {
    events.push_back("QueryUnload(" + std::to_string(mode) + ")");
    cancel = cancel_query;
    if (on_query_unload) on_query_unload();
  }
  void OnUnload(std::int16_t& cancel) override {
    events.push_back("Unload");
    cancel = cancel_unload;
  }
  void OnClick(StringView control) override {
    events.push_back("Click(" + ToUtf8(control) + ")");
    if (on_click) on_click();
  }
  void OnTimer(StringView timer) override { events.push_back("Timer(" + ToUtf8(timer) + ")"); }
};

// Control 0 the timer, 1 the button, 2 the image box, 3 the hosted control.
FormDesign Design() {
  FormDesign f;
  f.caption = u"Test";
  // Sizes are in twips; at the fake screen's 15 twips a pixel the client area becomes
  // 100,100,300,200 pixels and the button 10,10,80,30.
  f.client_left = 1500;
  f.client_top = 1500;
  f.client_width = 4500;
  f.client_height = 3000;
  ControlDesign timer;
  timer.name = u"tmrTick";
  timer.kind = ControlKind::kTimer;
  // The timer starts disabled, so making the model records no StartTimer.
  timer.interval = 100;
  timer.enabled = false;
  f.controls.push_back(timer);
  ControlDesign go;
  go.name = u"cmdGo";
  // The ampersands reach the surface unchanged, as the AddButton record shows.
  go.caption = u"Go && &Stop";
  go.left = 150;
  go.top = 150;
  go.width = 1200;
  go.height = 450;
  go.font_size = 10;
  go.tab_index = 1;
  f.controls.push_back(go);
  ControlDesign image;
  image.name = u"imgPicture";
  image.kind = ControlKind::kImage;
  image.width = 1500;
  image.height = 1500;
  // A hidden image box is still added and placed, then gets Visible(2,False).
  image.visible = false;
  f.controls.push_back(image);
  ControlDesign gadget;
  gadget.name = u"Gadget1";
  gadget.kind = ControlKind::kHosted;
  // Reported back through Controls() as type_name.
  gadget.hosted_type_name = u"Gadget";
  gadget.width = 2400;
  gadget.height = 1500;
  f.controls.push_back(gadget);
  return f;
}

class FormModelTest : public ::testing::Test {
 protected:
  // The records made while building the model are cleared, so each test sees only the surface
  // calls it causes.
  FormModelTest() : model(std::make_unique<FormModel>(surfaces, Design(), events)) {
    surface().ClearRecords();
  }

  // dynamic_cast on a reference throws std::bad_cast if the model's surface is not a
  // FakeFormSurface.
  fakes::FakeFormSurface& surface() const { return dynamic_cast<fakes::FakeFormSurface&>(model->Surface()); }

  fakes::FakeScreen screen;  // 15 twips a pixel; a frame of 8 x 27 pixels
  fakes::FakeFormSurfaces surfaces{screen};
  Recorder events;
  std::unique_ptr<FormModel> model;
};

TEST(FormModelMaking, TheSurfaceGetsTheDesignInPixels) {
  fakes::FakeScreen screen;
  fakes::FakeFormSurfaces surfaces(screen);
  Recorder events;
  FormModel model(surfaces, Design(), events);
  auto& surface = *surfaces.Last();
  EXPECT_EQ(surface.Style().caption, u"Test");
  // Each control but the disabled timer gets its add, Enabled, Place and Visible records in design
  // order; the raise, lower and client rectangle records come last.
  EXPECT_EQ(
      surface.Records(),
      (Strings{"AddButton(1,cmdGo,\"Go && &Stop\")", "Enabled(1,True)", "Place(1,10,10,80,30)",
               "Visible(1,True)", "AddImage(2,imgPicture,False)", "Enabled(2,True)", "Place(2,0,0,100,100)",
               "Visible(2,False)", "AddHostedView(3,Gadget1)", "Enabled(3,True)", "Place(3,0,0,160,100)",
               "Visible(3,True)", "Raise(1)", "Lower(2)", "Client(100,100,300,200)"}));
  EXPECT_TRUE(events.events.empty());
  // ScaleWidth is the client width in twips; Width adds the frame of 8 pixels, 8 x 15 = 120 twips.
  EXPECT_EQ(model.ScaleWidth(), 4500);
  EXPECT_EQ(model.Width(), 4500 + 120);
  EXPECT_EQ(model.Controls().back().type_name, u"Gadget");
}

TEST(FormModelMaking, AnEnabledTimerStartsAndButtonsTakeTheirTabOrder) {
  fakes::FakeScreen screen;
  fakes::FakeFormSurfaces surfaces(screen);
  Recorder events;
  FormDesign design = Design();
  // Enabling the timer in the design makes StartTimer(0,100) the first record, ahead of every
  // control's.
  design.controls[0].enabled = true;
  ControlDesign second = design.controls[1];
  second.name = u"cmdFirst";
  second.tab_index = 0;
  // The copy becomes control 4 with tab index 0, and the test looks for a TabOrder record naming
  // controls 4 and 1.
  design.controls.push_back(second);
  FormModel model(surfaces, design, events);
  const Strings& r = surfaces.Last()->Records();
  EXPECT_EQ(r.front(), "StartTimer(0,100)");
  EXPECT_NE(std::find(r.begin(), r.end(), "TabOrder(4,1)"), r.end());
}

// The automation run-time compares names without case.
TEST_F(FormModelTest, NamesOfControlsAndPropertiesAreComparedWithoutCase) {
  model->SetProperty(u"CMDGO", u"enabled", false);
  model->SetProperty(u"cmdgo", u"CAPTION", String(u"Halt"));
  model->SetProperty(u"TmrTick", u"interval", 250);
  EXPECT_FALSE(CBool(model->GetProperty(u"cmdGO", u"Enabled")));
  EXPECT_EQ(CStr(model->GetProperty(u"CmdGo", u"caption")), u"Halt");
  EXPECT_EQ(CLng(model->GetProperty(u"TMRTICK", u"INTERVAL")), 250);
  // Only the three value changes reach the surface. Setting Interval on the disabled timer records
  // StopTimer(0), not a start.
  EXPECT_EQ(surface().Records(), (Strings{"Enabled(1,False)", "Text(1,\"Halt\")", "StopTimer(0)"}));
}

TEST_F(FormModelTest, EachKindHasItsOwnProperties) {
  struct Case {
    const char16_t* control;
    const char16_t* property;
    bool has;
  };
  for (const Case& c : {Case{u"tmrTick", u"Left", false}, Case{u"tmrTick", u"Visible", false},
                        Case{u"imgPicture", u"FontSize", false}, Case{u"imgPicture", u"Caption", false},
                        Case{u"Gadget1", u"Caption", false}, Case{u"cmdGo", u"Interval", false},
                        Case{u"cmdGo", u"Colour", false}, Case{u"imgPicture", u"Visible", true},
                        Case{u"Gadget1", u"Height", true}, Case{u"cmdGo", u"FontSize", true}}) {
    // ErrorOf gives 0 when the call raises nothing, otherwise the error number.
    const int error = ErrorOf([&] { model->GetProperty(c.control, c.property); });
    EXPECT_EQ(error, c.has ? 0 : err::kNoSuchMember) << ToUtf8(c.control) << "." << ToUtf8(c.property);
  }
  // SetPicture on a button and any property of an unknown control also raise kNoSuchMember.
  EXPECT_EQ(ErrorOf([&] { model->SetPicture(u"cmdGo", nullptr); }), err::kNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { model->GetProperty(u"cmdNone", u"Left"); }), err::kNoSuchMember);
}

// Twips are remembered and reach the surface in whole pixels; they read back
// as set while the surface keeps those pixels.
TEST_F(FormModelTest, PlacesAndSizesGoToTheSurfaceInPixelsAndReadBackAsSet) {
  // 2047 / 15 = 136.47 rounds to 136 pixels and 481 / 15 = 32.07 rounds to 32, yet both read back
  // as the twips that were set.
  model->SetProperty(u"cmdGo", u"Left", 2047.0);
  model->SetProperty(u"cmdGo", u"Width", 481.0);
  EXPECT_EQ(surface().Records(), (Strings{"Place(1,136,10,80,30)", "Place(1,136,10,32,30)"}));
  EXPECT_EQ(CDbl(model->GetProperty(u"cmdGo", u"Left")), 2047);
  EXPECT_EQ(CDbl(model->GetProperty(u"cmdGo", u"Width")), 481);

  // 2003 / 15 = 133.53 rounds to 134. The client area lies 4 pixels in, half the frame width of 8,
  // and is 400 - 8 pixels wide.
  model->SetLeft(2003);
  model->SetWidth(6007);  // 400.47 pixels
  EXPECT_EQ(surface().ClientRect().left, 134 + 4);
  EXPECT_EQ(surface().ClientRect().width, 400 - 8);
  EXPECT_EQ(model->Left(), 2003);
  EXPECT_EQ(model->Width(), 6007);
  EXPECT_EQ(model->ScaleWidth(), 6007 - 120);
  // The user resizes: the pixels no longer hold the twips.
  surface().UserResize(410, 300);
  // After UserResize the model reads its size from the surface: 410 pixels give 6150 twips.
  EXPECT_EQ(model->Width(), 410 * 15);
  EXPECT_EQ(model->ScaleWidth(), (410 - 8) * 15);
}

TEST_F(FormModelTest, RefusedValuesRaise380AndReachNoSurface) {
  // 1e30, -1e12 and 32768 pixels in twips are refused as places. The largest accepted value is set
  // at the end of the test.
  for (double v : {1e30, -1e12, 32768.0 * 15}) {
    EXPECT_EQ(ErrorOf([&] { model->SetTop(v); }), err::kInvalidPropertyValue) << v;
    EXPECT_EQ(ErrorOf([&] { model->SetProperty(u"cmdGo", u"Left", v); }), err::kInvalidPropertyValue) << v;
  }
  EXPECT_EQ(ErrorOf([&] { model->SetHeight(-1); }), err::kInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { model->SetProperty(u"cmdGo", u"FontSize", 2049.0f); }), err::kInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { model->SetProperty(u"tmrTick", u"Interval", -1); }), err::kInvalidPropertyValue);
  // Refused values leave no record on the surface.
  EXPECT_TRUE(surface().Records().empty());
  model->SetProperty(u"cmdGo", u"Left", 32767.0 * 15);  // the farthest a place may lie
  model->SetProperty(u"tmrTick", u"Interval", kMaxTimerInterval);
}

TEST_F(FormModelTest, TimersStartAfreshWhenEnabledAndAnIntervalOfZeroNeverFires) {
  model->SetProperty(u"tmrTick", u"Enabled", true);
  // Enabling again at 60 ms restarts the count. So 99 more ms give no event, and the 100th fires
  // once.
  surface().Advance(60);
  model->SetProperty(u"tmrTick", u"Enabled", true);  // the count starts again
  surface().Advance(99);
  EXPECT_TRUE(events.events.empty());
  surface().Advance(1);
  EXPECT_EQ(events.events, Strings{"Timer(tmrTick)"});
  // An interval of 0 stops the surface timer though Enabled still reads true, so 1000 ms pass
  // without a Timer event.
  model->SetProperty(u"tmrTick", u"Interval", 0);
  surface().Advance(1000);
  EXPECT_EQ(events.events.size(), 1u);
  EXPECT_TRUE(CBool(model->GetProperty(u"tmrTick", u"Enabled")));
  EXPECT_EQ(surface().Records(), (Strings{"StartTimer(0,100)", "StartTimer(0,100)", "StopTimer(0)"}));
}

TEST_F(FormModelTest, ATimerOfAnUnloadedWindowDoesNothing) {
  model->SetProperty(u"tmrTick", u"Enabled", true);
  model->Unload();
  // After Unload neither a tick nor elapsed time raises Timer; the only events are the unload pair
  // with mode 1.
  surface().Tick(0);
  surface().Advance(1000);
  EXPECT_EQ(events.events, (Strings{"QueryUnload(1)", "Unload"}));
  // Properties of an unloaded window raise 91.
  EXPECT_EQ(ErrorOf([&] { model->SetProperty(u"tmrTick", u"Enabled", true); }), err::kObjectNotSet);
}

// Under Wine a surface receives clicks on disabled buttons: the model drops
// them, and those of hidden buttons.
TEST_F(FormModelTest, NoClickFromADisabledOrHiddenButton) {
  // Only this first click, on an enabled and visible button, is reported.
  surface().Click(1);
  model->SetProperty(u"cmdGo", u"Enabled", false);
  surface().Click(1);
  model->SetProperty(u"cmdGo", u"Enabled", true);
  model->SetProperty(u"cmdGo", u"Visible", false);
  surface().Click(1);
  surface().Click(2);  // an image box is no button
  EXPECT_EQ(events.events, Strings{"Click(cmdGo)"});
}

TEST_F(FormModelTest, SizeChangesAreReportedOnceBeforeTheSetterReturns) {
  // Setting the same width again or moving the window reports no Resize; a user resize and a
  // change of state each report one.
  model->SetWidth(7005);
  EXPECT_EQ(events.events, Strings{"Resize"});
  model->SetWidth(7005);
  model->SetLeft(300);
  EXPECT_EQ(events.events, Strings{"Resize"});
  surface().UserResize(300, 300);
  surface().SetState(WindowState::kMinimized);
  EXPECT_EQ(events.events, (Strings{"Resize", "Resize", "Resize"}));
}

TEST_F(FormModelTest, AWindowManagerAnsweringWithAResizeIsReportedOnce) {
  // The fake screen caps the outer width at 6000 twips, so the window ends smaller than asked and
  // Resize is still reported once.
  screen.max_outer_width = 6000;
  model->SetWidth(7005);
  EXPECT_EQ(events.events, Strings{"Resize"});
  EXPECT_EQ(model->Width(), 6000);
  model->SetWidth(7005);  // the window keeps the size it had
  EXPECT_EQ(events.events, Strings{"Resize"});
}

TEST_F(FormModelTest, UnloadingTellsTheReasonEndsTheSurfaceAndLeavesOnly91) {
  // A close request from the surface asks with mode 0 and then unloads. Afterwards the model
  // raises 91, and clicks or activation on the ended surface raise no event.
  surface().RequestClose();
  EXPECT_EQ(events.events, (Strings{"QueryUnload(0)", "Unload"}));
  EXPECT_FALSE(model->IsLoaded());
  EXPECT_TRUE(surface().Ended());
  EXPECT_EQ(ErrorOf([&] { model->Caption(); }), err::kObjectNotSet);
  EXPECT_EQ(ErrorOf([&] { model->Unload(); }), err::kObjectNotSet);
  surface().Click(1);
  surface().Activate();
  EXPECT_EQ(events.events.size(), 2u);
}

TEST_F(FormModelTest, ACancelKeepsTheWindow) {
  // Cancelling in QueryUnload stops before Unload, and cancelling in Unload stops after it; in
  // both cases the window stays loaded.
  events.cancel_query = 1;
  model->Unload();
  events.cancel_query = 0;
  events.cancel_unload = 1;
  surface().RequestClose();
  EXPECT_EQ(events.events, (Strings{"QueryUnload(1)", "QueryUnload(0)", "Unload"}));
  EXPECT_TRUE(model->IsLoaded());
  EXPECT_FALSE(surface().Ended());
}

// The close command arrives while the program's own unload asks: the inner
// unload finishes and the outer one ends quietly.
TEST_F(FormModelTest, ANestedUnloadEndsTheWindowOnce) {
  // The hook clears itself first, so the inner close does not start a third unload.
  events.on_query_unload = [this] {
    events.on_query_unload = nullptr;
    surface().RequestClose();
  };
  model->Unload();
  EXPECT_EQ(events.events, (Strings{"QueryUnload(1)", "QueryUnload(0)", "Unload"}));
  EXPECT_FALSE(model->IsLoaded());
  // Two unloads ran, yet only one End reaches the surface.
  EXPECT_EQ(std::count(surface().Records().begin(), surface().Records().end(), "End"), 1);
}

TEST_F(FormModelTest, AClickMayUnloadAndDestroyTheModel) {
  // The model is destroyed inside its own click handler; afterwards no surface is left in the list
  // and nothing is raised after Unload.
  events.on_click = [this] {
    model->Unload();
    model.reset();
  };
  surfaces.Last()->Click(1);
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(surfaces.Last(), nullptr);
  EXPECT_EQ(events.events, (Strings{"Click(cmdGo)", "QueryUnload(1)", "Unload"}));
}

}  // namespace
}  // namespace plumeta
