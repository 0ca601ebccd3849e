// The virtual pad's window: it shows the LCD's display memory enlarged and
// turns mouse input into pen input on the pad.

#include "adapters/qt/pad/VirtualPadWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "PadTestSupport.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

TEST(VirtualPadWindow, MouseInkReachesTheControlAndTheLcdShows) {
  testing::PadRig rig;
  auto ctl = rig.factory->CreateHostedControl();
  ctl->SetTabletState(1);
  ctl->SetPenEventMask(3);
  ctl->SetLcdInkMode(2);
  int downs = 0;
  ctl->PenDown = [&] { ++downs; };
  VirtualPadWindow window(rig.factory->Device());
  const int s = window.Scale();
  ASSERT_GE(s, 1);
  EXPECT_EQ(window.size(), QSize(320 * s, 240 * s));
  Mouse(window, QEvent::MouseButtonPress, QPoint(100 * s, 50 * s), Qt::LeftButton);
  Mouse(window, QEvent::MouseMove, QPoint(150 * s, 50 * s), Qt::LeftButton);
  Mouse(window, QEvent::MouseButtonRelease, QPoint(200 * s, 50 * s), Qt::NoButton);
  EXPECT_EQ(downs, 1);
  ASSERT_EQ(ctl->Ink().strokes.size(), 1u);
  EXPECT_EQ(ctl->Ink().strokes[0].points.size(), 3u);
  // The echoed line is on the display memory and in the window's picture.
  EXPECT_TRUE(rig.factory->Device().Lcd().Pixel(LcdMemory::Plane::kDisplay, 120, 50));
  const QImage shot = window.grab().toImage();
  EXPECT_LT(qGray(shot.pixel(120 * s + s / 2, 50 * s + s / 2)), 100);
  EXPECT_GT(qGray(shot.pixel(120 * s + s / 2, 60 * s)), 150);
}

// Id 186 shows the LCD inverted: the window's picture swaps dark and light
// for set and clear pixels, and 0 brings the normal picture back.
TEST(VirtualPadWindow, TheInvertedLcdShowsInThePicture) {
  testing::PadRig rig;
  auto ctl = rig.factory->CreateHostedControl();
  std::vector<Variant> box{std::int16_t(1),  std::int16_t(1),  std::int16_t(10), std::int16_t(10),
                           std::int16_t(20), std::int16_t(20), std::int16_t(0),  String()};
  ctl->InvokeById(pad::kLCDWriteFile, InvokeKind::Method, box);  // sets a 20 x 20 block
  std::vector<Variant> refresh{std::int16_t(3), std::int16_t(0), std::int16_t(0), std::int16_t(320),
                               std::int16_t(240)};
  ctl->InvokeById(pad::kLcdRefresh, InvokeKind::Method, refresh);
  ASSERT_TRUE(rig.factory->Device().Lcd().Pixel(LcdMemory::Plane::kDisplay, 15, 15));
  VirtualPadWindow window(rig.factory->Device());
  const int s = window.Scale();
  auto gray_at = [&](int x, int y) {
    return qGray(window.grab().toImage().pixel(x * s + s / 2, y * s + s / 2));
  };
  auto invert = [&](int on) {
    std::vector<Variant> a{std::int16_t(on)};
    ctl->InvokeById(pad::kUnnamed186, InvokeKind::Method, a);
  };
  const int set_normal = gray_at(15, 15), clear_normal = gray_at(100, 100);
  EXPECT_LT(set_normal, 100);
  EXPECT_GT(clear_normal, 150);
  invert(1);
  EXPECT_EQ(gray_at(15, 15), clear_normal);
  EXPECT_EQ(gray_at(100, 100), set_normal);
  invert(0);
  EXPECT_EQ(gray_at(15, 15), set_normal);
  EXPECT_EQ(gray_at(100, 100), clear_normal);
}

}  // namespace
}  // namespace plumeta::pad
