// A picture of the capture window as it loads, compared pixel by pixel with
// the platform's checked-in PNG. scripts/regenerate-golden.sh window writes
// the PNG anew (after a deliberate change); the picture depends on the
// machine's fonts, so it is made and compared on one kind of machine.

#include <gtest/gtest.h>

#include "helpers/CaptureWindowRig.h"
#include "helpers/GoldenPicture.h"

namespace plumeta::testing_support {
namespace {

ink::Raster WindowPicture(CaptureWindowRig& rig) {
  rig.window->Load();
  rig.window->Show();
  EXPECT_TRUE(rig.WaitShown());
  const auto picture = rig.Picture();
  EXPECT_TRUE(picture.has_value());
  return picture.value_or(ink::Raster{});
}

TEST(CaptureWindowScreenshot, AsItLoads) {
  auto rig = MakeCaptureWindowRig();
  const ink::Raster actual = WindowPicture(*rig);
  ExpectMatchesGolden(actual, PLUMETA_GOLDEN_DIR, "capture_window", "scripts/regenerate-golden.sh window");
}

// What the picture must show whatever the fonts: the client area at its
// designed size, the pad control's white area above the row of buttons.
TEST(CaptureWindowScreenshot, ShowsThePadAboveTheButtons) {
  auto rig = MakeCaptureWindowRig();
  const ink::Raster image = WindowPicture(*rig);
  ASSERT_EQ(image.width, 339);
  ASSERT_EQ(image.height, 193);
  EXPECT_EQ(image.At(150, 80) & 0xFFFFFF, 0xFFFFFFu);  // inside the pad control
  EXPECT_NE(image.At(78, 164) & 0xFFFFFF, 0xFFFFFFu);  // the Next button's face
}

}  // namespace
}  // namespace plumeta::testing_support
