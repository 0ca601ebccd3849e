// What every form toolkit promises, run against the fake (the window model on
// a recording surface) and the program's own (the window model on Qt surfaces).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "adapters/qt/form/QtFormSurface.h"
#include "adapters/qt/form/QtFormSurfaces.h"
#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "capture/FormModel.h"
#include "capture/SurfaceFormToolkit.h"
#include "fakes/FakeFormToolkit.h"
#include "helpers/ErrorOf.h"

namespace plumeta {
namespace {

// Records a form's events; a test may act inside a click.
class Recorder : public FormEvents {
 public:
  std::vector<std::string> events;
  std::function<void()> on_click;

  void OnActivate() override { events.push_back("Activate"); }
  void OnResize() override { events.push_back("Resize"); }
  void OnQueryUnload(std::int16_t&, std::int16_t mode) override {
    events.push_back("QueryUnload(" + std::to_string(mode) + ")");
  }
  void OnUnload(std::int16_t&) override { events.push_back("Unload"); }
  void OnClick(StringView control) override {
    events.push_back("Click(" + ToUtf8(control) + ")");
    if (on_click) on_click();
  }
  void OnTimer(StringView timer) override { events.push_back("Timer(" + ToUtf8(timer) + ")"); }
};

// The client area is 4500 x 3000 twips. It holds five controls in this order: a disabled 100 ms
// timer, two buttons, an image and a hosted control whose type name is Gadget. `cmdOff` is a copy
// of `cmdGo`, so it keeps its top, size and Arial 10 font and changes only its name, caption, left
// and enabled state.
FormDesign TestDesign() {
  FormDesign f;
  f.caption = u"Test";
  f.client_left = 1500;
  f.client_top = 1500;
  f.client_width = 4500;
  f.client_height = 3000;
  f.max_button = false;
  f.control_box = false;
  ControlDesign timer;
  timer.name = u"tmrTick";
  timer.kind = ControlKind::kTimer;
  timer.interval = 100;
  timer.enabled = false;
  f.controls.push_back(timer);
  ControlDesign go;
  go.name = u"cmdGo";
  go.caption = u"&Go";
  go.left = 150;
  go.top = 150;
  go.width = 1200;
  go.height = 450;
  go.font_name = u"Arial";
  go.font_size = 10;
  f.controls.push_back(go);
  ControlDesign off = go;
  off.name = u"cmdOff";
  off.caption = u"Off";
  off.left = 1500;
  off.enabled = false;
  f.controls.push_back(off);
  ControlDesign image;
  image.name = u"imgPicture";
  image.kind = ControlKind::kImage;
  image.left = 150;
  image.top = 750;
  image.width = 1500;
  image.height = 1500;
  f.controls.push_back(image);
  ControlDesign gadget;
  gadget.name = u"Gadget1";
  gadget.kind = ControlKind::kHosted;
  gadget.hosted_type_name = u"Gadget";
  gadget.left = 1800;
  gadget.top = 750;
  gadget.width = 2400;
  gadget.height = 1500;
  f.controls.push_back(gadget);
  return f;
}

// How each toolkit is driven from outside, as a person would.
struct FakeDriver {
  fakes::FakeFormToolkit toolkit;
  // The cast assumes every form of `FakeFormToolkit` is a `fakes::FakeForm`.
  void Click(Form& form, StringView button) { static_cast<fakes::FakeForm&>(form).Click(button); }
  void CloseBox(Form& form) { static_cast<fakes::FakeForm&>(form).CloseBox(); }
  void Activate(Form& form) { static_cast<fakes::FakeForm&>(form).Activate(); }
  void Settle() {}
};

// The Qt surface a form of the program's toolkit is drawn on.
form::QtFormSurface& QtSurfaceOf(Form& form) {
  // The reference `dynamic_cast` throws `std::bad_cast` if the form's surface is not a Qt one.
  return dynamic_cast<form::QtFormSurface&>(static_cast<FormModel&>(form).Surface());
}

struct QtDriver {
  form::QtFormSurfaces surfaces;
  SurfaceFormToolkit toolkit{surfaces};
  void Click(Form& form, StringView button) {
    // A click of a button as the window system delivers it; Qt drops it when disabled.
    if (auto* b = qobject_cast<QAbstractButton*>(QtSurfaceOf(form).ControlWidget(button))) b->click();
  }
  // The form is shown before the close request, so the request goes through a window that is on
  // screen.
  void CloseBox(Form& form) {
    form.Show();
    QtSurfaceOf(form).RequestClose();
  }
  // The expectation fails if Qt does not report the window as active within its default wait.
  void Activate(Form& form) {
    form.Show();
    QWidget* window = QtSurfaceOf(form).Window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Members are built in declaration order: `driver` (with its toolkit), then `events`, then `form`,
// so the constructor may pass both to `CreateForm`.
template <class Driver>
class FormToolkitContract : public ::testing::Test {
 protected:
  FormToolkitContract() : form(driver.toolkit.CreateForm(TestDesign(), events)) {}
  // The form is dropped and the event loop settled while `driver` still exists, because members
  // are destroyed only after this body runs. The Qt surfaces are therefore still alive when their
  // deferred deletions run.
  ~FormToolkitContract() override {
    form.reset();
    driver.Settle();
  }

  Driver driver;
  Recorder events;
  std::unique_ptr<Form> form;
};

using Toolkits = ::testing::Types<FakeDriver, QtDriver>;
TYPED_TEST_SUITE(FormToolkitContract, Toolkits);

// A new form is loaded and hidden, and it has raised no event. Its controls come back in design
// order, and the hosted control reports its `hosted_type_name` as its type.
TYPED_TEST(FormToolkitContract, MadeHiddenWithItsControlsInOrder) {
  Form& f = *this->form;
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.Caption(), u"Test");
  EXPECT_EQ(f.ScaleWidth(), 4500);
  EXPECT_EQ(f.ScaleHeight(), 3000);
  const auto controls = f.Controls();
  ASSERT_EQ(controls.size(), 5u);
  const char16_t* const names[] = {u"tmrTick", u"cmdGo", u"cmdOff", u"imgPicture", u"Gadget1"};
  const char16_t* const types[] = {u"Timer", u"CommandButton", u"CommandButton", u"Image", u"Gadget"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(controls[i].name, names[i]);
    EXPECT_EQ(controls[i].type_name, types[i]);
  }
  EXPECT_EQ(CDbl(f.GetProperty(u"cmdGo", u"Left")), 150);
  EXPECT_EQ(CSng(f.GetProperty(u"cmdGo", u"FontSize")), 10);
  EXPECT_FALSE(CBool(f.GetProperty(u"cmdOff", u"Enabled")));
  EXPECT_EQ(CLng(f.GetProperty(u"tmrTick", u"Interval")), 100);
  EXPECT_TRUE(this->events.events.empty());
}

// The frame is the outer size minus the client size, and it stays fixed. With a frame of 120
// twips, `SetWidth(6007)` gives a `ScaleWidth` of 5887. Fractional and negative positions and a
// 5.625-point font read back unchanged.
TYPED_TEST(FormToolkitContract, PlacesAndSizesReadBackAsSet) {
  Form& f = *this->form;
  const double frame_width = f.Width() - f.ScaleWidth();
  const double frame_height = f.Height() - f.ScaleHeight();
  f.SetLeft(2003);
  f.SetTop(1001.5);
  f.SetWidth(6007);
  f.SetHeight(3001);
  EXPECT_EQ(f.Left(), 2003);
  EXPECT_EQ(f.Top(), 1001.5);
  EXPECT_EQ(f.Width(), 6007);
  EXPECT_EQ(f.Height(), 3001);
  EXPECT_EQ(f.ScaleWidth(), 6007 - frame_width);
  EXPECT_EQ(f.ScaleHeight(), 3001 - frame_height);
  f.SetProperty(u"cmdGo", u"Left", 2047.0);
  f.SetProperty(u"cmdGo", u"Top", -31.0);
  f.SetProperty(u"cmdGo", u"Width", 481.0);
  f.SetProperty(u"cmdGo", u"FontSize", 5.625f);
  EXPECT_EQ(CDbl(f.GetProperty(u"cmdGo", u"Left")), 2047);
  EXPECT_EQ(CDbl(f.GetProperty(u"cmdGo", u"Top")), -31);
  EXPECT_EQ(CDbl(f.GetProperty(u"cmdGo", u"Width")), 481);
  EXPECT_EQ(CSng(f.GetProperty(u"cmdGo", u"FontSize")), 5.625f);
}

// `Resize` is raised inside `SetWidth` or `SetHeight` only when the size actually changes. Setting
// the same width again, or moving the form, raises nothing.
TYPED_TEST(FormToolkitContract, ASizeChangeIsReportedBeforeTheSetterReturnsAndOnlyThen) {
  Form& f = *this->form;
  f.SetWidth(7000);
  EXPECT_EQ(this->events.events, std::vector<std::string>{"Resize"});
  this->events.events.clear();
  f.SetWidth(7000);
  f.SetLeft(100);
  f.SetTop(100);
  EXPECT_TRUE(this->events.events.empty());
  f.SetHeight(4000);
  EXPECT_EQ(this->events.events, std::vector<std::string>{"Resize"});
}

// Each refused value raises `err::kInvalidPropertyValue` and leaves the form as it was, with no
// `Resize`. The refused values are non-finite numbers, 1e30, -1e12 and a negative height or width.
// A zero font size and a timer interval of 70000 are refused too. A small negative position, such
// as the -31 used for `Top` above, is still accepted.
TYPED_TEST(FormToolkitContract, RefusedValuesRaise380AndChangeNothing) {
  Form& f = *this->form;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double left = f.Left(), width = f.Width();
  for (double v : {nan, inf, -inf, 1e30, -1e12}) {
    EXPECT_EQ(testing_support::ErrorOf([&] { f.SetLeft(v); }), err::kInvalidPropertyValue) << v;
    EXPECT_EQ(testing_support::ErrorOf([&] { f.SetWidth(v); }), err::kInvalidPropertyValue) << v;
    EXPECT_EQ(testing_support::ErrorOf([&] { f.SetProperty(u"cmdGo", u"Top", v); }),
              err::kInvalidPropertyValue)
        << v;
  }
  EXPECT_EQ(testing_support::ErrorOf([&] { f.SetHeight(-1); }), err::kInvalidPropertyValue);
  EXPECT_EQ(testing_support::ErrorOf([&] { f.SetProperty(u"imgPicture", u"Width", -5.0); }),
            err::kInvalidPropertyValue);
  EXPECT_EQ(testing_support::ErrorOf([&] { f.SetProperty(u"cmdGo", u"FontSize", 0.0f); }),
            err::kInvalidPropertyValue);
  EXPECT_EQ(testing_support::ErrorOf([&] { f.SetProperty(u"tmrTick", u"Interval", 70000); }),
            err::kInvalidPropertyValue);
  EXPECT_EQ(f.Left(), left);
  EXPECT_EQ(f.Width(), width);
  EXPECT_EQ(CDbl(f.GetProperty(u"cmdGo", u"Top")), 150);
  EXPECT_EQ(CSng(f.GetProperty(u"cmdGo", u"FontSize")), 10);
  EXPECT_TRUE(this->events.events.empty());
}

// An unknown control name and an unknown property name both raise `err::kNoSuchMember`.
TYPED_TEST(FormToolkitContract, AMissingControlOrPropertyRaises438) {
  Form& f = *this->form;
  EXPECT_EQ(testing_support::ErrorOf([&] { f.GetProperty(u"cmdNone", u"Left"); }), err::kNoSuchMember);
  EXPECT_EQ(testing_support::ErrorOf([&] { f.SetProperty(u"cmdGo", u"Colour", 1); }), err::kNoSuchMember);
}

// There are four clicks, but only the two made while the button was enabled reach `OnClick`. The
// first `cmdOff` click was made while it was disabled as designed, and the second `cmdGo` click
// after it was disabled by property.
TYPED_TEST(FormToolkitContract, ClicksReachTheEventsButNotFromADisabledButton) {
  Form& f = *this->form;
  this->driver.Click(f, u"cmdGo");
  this->driver.Click(f, u"cmdOff");
  f.SetProperty(u"cmdGo", u"Enabled", false);
  this->driver.Click(f, u"cmdGo");
  f.SetProperty(u"cmdOff", u"Enabled", true);
  this->driver.Click(f, u"cmdOff");
  EXPECT_EQ(this->events.events, (std::vector<std::string>{"Click(cmdGo)", "Click(cmdOff)"}));
}

// Once the form has been activated, the last event is `Activate` and the form has a non-zero
// handle.
TYPED_TEST(FormToolkitContract, ActivationIsReported) {
  this->driver.Activate(*this->form);
  ASSERT_FALSE(this->events.events.empty());
  EXPECT_EQ(this->events.events.back(), "Activate");
  EXPECT_NE(this->form->Handle(), 0);
}

// An unload by the program reports mode 1 and then `Unload`. After that, every access raises
// `err::kObjectNotSet`, including a second `Unload`.
TYPED_TEST(FormToolkitContract, UnloadingTellsTheReasonAndLeavesOnly91) {
  Form& f = *this->form;
  f.Unload();
  EXPECT_EQ(this->events.events, (std::vector<std::string>{"QueryUnload(1)", "Unload"}));
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(testing_support::ErrorOf([&] { f.Left(); }), err::kObjectNotSet);
  EXPECT_EQ(testing_support::ErrorOf([&] { f.SetProperty(u"cmdGo", u"Enabled", true); }), err::kObjectNotSet);
  EXPECT_EQ(testing_support::ErrorOf([&] { f.Unload(); }), err::kObjectNotSet);
}

// The window's close command reports mode 0, not the program's 1.
TYPED_TEST(FormToolkitContract, TheCloseCommandUnloadsWithReasonZero) {
  this->driver.CloseBox(*this->form);
  EXPECT_EQ(this->events.events, (std::vector<std::string>{"QueryUnload(0)", "Unload"}));
  EXPECT_FALSE(this->form->IsLoaded());
}

// The handler unloads and destroys the form while its own click is still running. The unload
// events follow the click in order, and `Settle` then clears whatever the toolkit deferred.
TYPED_TEST(FormToolkitContract, AClickMayUnloadAndDestroyItsForm) {
  this->events.on_click = [this] {
    this->form->Unload();
    this->form.reset();
  };
  this->driver.Click(*this->form, u"cmdGo");
  EXPECT_EQ(this->form, nullptr);
  EXPECT_EQ(this->events.events, (std::vector<std::string>{"Click(cmdGo)", "QueryUnload(1)", "Unload"}));
  this->driver.Settle();
}

// Destroying a loaded form without unloading it raises no `QueryUnload` or `Unload`.
TYPED_TEST(FormToolkitContract, AClickMayDestroyItsFormWithoutUnloading) {
  this->events.on_click = [this] { this->form.reset(); };
  this->driver.Click(*this->form, u"cmdGo");
  EXPECT_EQ(this->events.events, std::vector<std::string>{"Click(cmdGo)"});
  this->driver.Settle();
}

}  // namespace
}  // namespace plumeta
