// A picture of the capture window as it loads, offscreen, compared pixel by
// pixel with the checked-in PNG. scripts/regenerate-golden.sh window writes
// the PNG anew (after a deliberate change); the picture depends on the
// machine's fonts, so it is made and compared on one kind of machine.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "QtWindowRig.h"
#include "helpers/GoldenImage.h"

namespace plumeta::testing_support {
namespace {

const char* const kGolden = PLUMETA_GOLDEN_DIR "/capture_window.png";

QImage WindowPicture(QtWindowRig& rig) {
  rig.window->Load();
  rig.window->Show();
  QWidget* window = rig.Form()->Window();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(CaptureWindowScreenshot, AsItLoads) {
  QtWindowRig rig;
  const QImage actual = WindowPicture(rig);
  ExpectMatchesGolden(actual, kGolden, "scripts/regenerate-golden.sh window");
}

// What the picture must show whatever the fonts: the client area at its
// designed size, the pad control's white area above the row of buttons.
TEST(CaptureWindowScreenshot, ShowsThePadAboveTheButtons) {
  QtWindowRig rig;
  const QImage image = WindowPicture(rig);
  ASSERT_EQ(image.size(), QSize(339, 193));
  EXPECT_EQ(image.pixel(150, 80), qRgb(255, 255, 255));   // inside the pad control
  EXPECT_NE(image.pixel(150, 175), qRgb(255, 255, 255));  // the Next button's face
}

}  // namespace
}  // namespace plumeta::testing_support
