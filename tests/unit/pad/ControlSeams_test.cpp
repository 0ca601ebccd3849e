// Our control on the seams a platform hands it, with fakes only (no Qt): pen input from another
// thread waits for the owner's thread and is dropped once the control is gone; the view hears of
// changes, of showing and of the control's end, and the picture it draws shows the ink.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "PadTestSupport.h"
#include "fakes/FakeFonts.h"
#include "fakes/FakePoster.h"
#include "pad/PadObjectFactory.h"
#include "pad/PadView.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

struct CoreRig : testing::IniOnFiles {
  CoreRig() {
    Write(std::string(kDefaultPadIniPath), testing::ShippedIni());
    PadObjectFactory::Options o;
    o.notes = &notes;
    factory = std::make_unique<PadObjectFactory>(ini, files, clock, ControlSeams{poster, fonts}, o);
  }
  fakes::ManualClock clock;
  std::ostringstream notes;
  std::shared_ptr<fakes::FakePoster> poster = std::make_shared<fakes::FakePoster>();
  std::shared_ptr<fakes::FakeFonts> fonts = std::make_shared<fakes::FakeFonts>();
  std::unique_ptr<PadObjectFactory> factory;
};

struct RecordingView : PadView {
  int invalidated = 0;
  std::vector<bool> shown;
  bool gone = false;
  void Invalidate() override { ++invalidated; }
  void SetShown(bool s) override { shown.push_back(s); }
  void ControlGone() override { gone = true; }
};

TEST(ControlSeams, PenInputFromAnotherThreadWaitsForTheOwnersThread) {
  CoreRig rig;
  auto pad = rig.factory->CreateHostedControl();
  pad->SetTabletState(1);
  rig.poster->on_owner_thread = false;
  rig.factory->Device().PenDown(100, 100);
  rig.factory->Device().PenUp(100, 100);
  EXPECT_EQ(pad->numberOfTabletPoints(), 0);
  ASSERT_EQ(rig.poster->posted.size(), 2u);
  rig.poster->RunPosted();
  EXPECT_EQ(pad->numberOfTabletPoints(), 1);

  // Input still waiting when the control goes is dropped.
  rig.factory->Device().PenDown(200, 200);
  pad.reset();
  rig.poster->RunPosted();
}

TEST(ControlSeams, TheViewHearsOfChangesShowingAndTheControlsEnd) {
  CoreRig rig;
  auto pad = rig.factory->CreateHostedControl();
  RecordingView view;
  pad->SetView(&view);
  pad->SetTabletState(1);
  rig.factory->Device().PenDown(0, 750);
  rig.factory->Device().PenMove(1000, 750);
  rig.factory->Device().PenUp(1999, 750);
  EXPECT_GE(view.invalidated, 3);
  pad->SetVisible(false);
  pad->SetVisible(true);
  EXPECT_EQ(view.shown, (std::vector<bool>{false, true}));

  // The picture: a line across the middle of the fitted tablet, in black on white.
  const ink::Raster picture = pad->ViewPicture(400, 300);
  int dark = 0;
  for (int x = 0; x < 400; ++x) dark += ink::GreyOf(picture.At(x, 150)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 300);
  EXPECT_EQ(ink::GreyOf(picture.At(200, 20)), 255);

  // The time stamp's band takes the bottom of the picture when id 21 asks for it.
  pad->SettimeStamp(u"2026-12-14 09:30:05");
  std::vector<Variant> on{true};
  pad->InvokeById(kUnnamed21, InvokeKind::PropertyPut, on);
  const ink::Raster banded = pad->ViewPicture(400, 300);
  int band = 0;
  for (int y = 280; y < 300; ++y)
    for (int x = 0; x < 200; ++x) band += ink::GreyOf(banded.At(x, y)) < 255 ? 1 : 0;
  EXPECT_GT(band, 100);

  pad.reset();
  EXPECT_TRUE(view.gone);
}

TEST(ControlSeams, WithoutFontsTextsMeasureNothingAndDrawNothing) {
  testing::IniOnFiles files;
  files.Write(std::string(kDefaultPadIniPath), testing::ShippedIni());
  fakes::ManualClock clock;
  PadObjectFactory factory(files.ini, files.files, clock, ControlSeams{}, PadObjectFactory::Options{});
  auto pad = factory.CreateHostedControl();
  pad->LCDSetFont(19, 0, 0, 0, 0, 0, u"Arial");
  EXPECT_EQ(pad->GetLCDStringSize(u"WWW"), 19 << 16);
  pad->LcdWriteText(0, 3, 10, 10, 0, 0, 0, u"WWW");
  EXPECT_EQ(testing::CountSet(factory.Device().Lcd(), LcdMemory::Plane::kDisplay, Rect{0, 0, 320, 240}), 0);
}

}  // namespace
}  // namespace plumeta::pad
