// Creating our pad controls by ProgID and the hosted widget.

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <fstream>

#include "PadTestSupport.h"
#include "adapters/qt/pad/ViewOf.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeServices.h"
#include "helpers/TempFolder.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

TEST(LinuxObjectFactory, ProgIdsCompareWithoutCase) {
  testing::PadRig rig;
  const struct {
    const char16_t* prog_id;
    bool bound;
  } cases[] = {
      {u"SCRIVEX.ScrivexCtrl.1", false}, {u"Scrivex.SCRIVEXCTRL.1", false}, {u"scrivex.scrivexctrl.1", false},
      {u"SCRIVEXLib.Scrivex", true},     {u"scrivexlib.SCRIVEX", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.prog_id));
    const ObjectRef object = rig.factory->CreateObject(c.prog_id);
    auto* control = dynamic_cast<ScrivexControl*>(object.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Device() != nullptr, c.bound);
    // Only a bound control opens the tablet.
    control->SetTabletState(1);
    EXPECT_EQ(control->TabletState(), c.bound ? 1 : 0);
    EXPECT_EQ(control->PadVersionText(), u"4.4.0.12");
  }
  // Each creation gives a new object.
  EXPECT_NE(rig.factory->CreateObject(u"SCRIVEX.ScrivexCtrl.1"),
            rig.factory->CreateObject(u"SCRIVEX.ScrivexCtrl.1"));
}

TEST(LinuxObjectFactory, UnknownProgIdFailsWith429) {
  testing::PadRig rig;
  for (const char16_t* id : {u"SCRIVEX.ScrivexCtrl.2", u"", u"Dactyq.Reader"}) {
    try {
      rig.factory->CreateObject(id);
      ADD_FAILURE() << ToUtf8(id);
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::kCannotCreateObject);
    }
  }
}

TEST(LinuxObjectFactory, OtherProgIdsGoToTheFallback) {
  fakes::FakeIniFile ini;
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  fakes::FakeObjectFactory fallback;
  std::ostringstream notes;
  LinuxObjectFactory::Options o;
  o.show_pad_window = false;
  o.notes = &notes;
  o.fallback = &fallback;
  LinuxObjectFactory factory(ini, files, clock, o);
  fallback.Register(u"Dactyq.Reader", [] { return ObjectRef(); });
  factory.CreateObject(u"Dactyq.Reader");
  EXPECT_EQ(fallback.created, (std::vector<String>{u"Dactyq.Reader"}));
  EXPECT_THROW(factory.CreateObject(u"Other.Thing"), AutomationError);  // the fallback knows none
  EXPECT_NE(dynamic_cast<ScrivexControl*>(factory.CreateObject(u"SCRIVEX.ScrivexCtrl.1").get()), nullptr);
  // Without an INI file the built-in model stands in, said once.
  EXPECT_EQ(factory.Device().Model().name, "LumavoLCD4X3");
  EXPECT_NE(notes.str().find("using the built-in pad model LumavoLCD4X3"), std::string::npos);
}

// All hosted controls share the one virtual pad: what one draws, the pad shows.
TEST(LinuxObjectFactory, HostedControlsShareTheVirtualPad) {
  testing::PadRig rig;
  auto a = rig.factory->CreateHostedControl();
  auto b = rig.factory->CreateHostedControl();
  a->LCDWriteFile(1, 1, 0, 0, 10, 10, 0, String());
  b->LcdRefresh(3, 0, 0, 10, 10);
  EXPECT_TRUE(rig.factory->Device().Lcd().Pixel(LcdMemory::Plane::kDisplay, 9, 9));
  a.reset();  // a released control hears no more pen input
  b->SetTabletState(1);
  rig.factory->Device().PenDown(10, 10);
  rig.factory->Device().PenUp(10, 10);
  EXPECT_EQ(b->numberOfTabletPoints(), 1);
}

// The widget a window hosts repaints with the ink and lives on safely when the control goes.
TEST(LinuxObjectFactory, HostedWidgetShowsTheInk) {
  testing::PadRig rig;
  auto ctl = rig.factory->CreateHostedControl();
  QWidget window;
  QWidget* widget = qt::ViewOf(ctl);
  widget->setParent(&window);
  widget->resize(400, 300);
  ctl->SetTabletState(1);
  auto& device = rig.factory->Device();
  device.PenDown(0, 750);
  device.PenMove(1000, 750);
  device.PenUp(1999, 750);
  const QImage shot = widget->grab().toImage();
  int dark = 0;
  for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, shot.height() / 2)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 300) << "a line across the middle";
  ctl.reset();
  widget->repaint();  // the widget outlives its control without harm
}

}  // namespace
}  // namespace plumeta::pad

namespace plumeta::pad {
namespace {

TEST(LinuxObjectFactory, OptionsComeFromTheEnvironment) {
  const testing_support::TempFolder folder;
  const std::string script = folder.Write("pad_signer_script.txt", "tap lcd 1,1\n");
  ::setenv("PLUMETA_PAD_INI", "D:\\Pads\\Other.ini", 1);
  ::setenv("PLUMETA_SIGNER_SCRIPT", script.c_str(), 1);
  ::setenv("PLUMETA_ROOT", "/srv/plumeta", 1);
  const auto o = LinuxObjectFactory::OptionsFromEnvironment();
  ::unsetenv("PLUMETA_ROOT");
  EXPECT_EQ(o.ini_path, "D:\\Pads\\Other.ini");
  EXPECT_EQ(o.ini_host_path, "/srv/plumeta/drive_d/Pads/Other.ini");
  EXPECT_EQ(o.signer_script, "tap lcd 1,1\n");
  EXPECT_EQ(o.signer_script_name, script);
  ::setenv("PLUMETA_SIGNER_SCRIPT", "/nonexistent/script", 1);
  EXPECT_EQ(LinuxObjectFactory::OptionsFromEnvironment().signer_script, "");
  ::unsetenv("PLUMETA_PAD_INI");
  ::unsetenv("PLUMETA_SIGNER_SCRIPT");
  EXPECT_EQ(LinuxObjectFactory::OptionsFromEnvironment().ini_path, "C:\\WINDOWS\\Scrivex.ini");
}

// Without the INI file the note says so and names the host file looked at.
TEST(LinuxObjectFactory, WithoutTheIniFileTheNoteNamesTheHostPath) {
  fakes::FakeIniFile ini;
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  std::ostringstream notes;
  LinuxObjectFactory::Options o;
  o.show_pad_window = false;
  o.notes = &notes;
  o.ini_host_path = "/srv/plumeta/drive_c/WINDOWS/Scrivex.ini";
  LinuxObjectFactory factory(ini, files, clock, o);
  EXPECT_EQ(notes.str(),
            "Scrivex: the pad control's INI file C:\\WINDOWS\\Scrivex.ini is missing (looked for "
            "/srv/plumeta/drive_c/WINDOWS/Scrivex.ini); using the built-in pad model LumavoLCD4X3\n");
}

}  // namespace
}  // namespace plumeta::pad
