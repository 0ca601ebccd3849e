// The virtual pad's window: it shows the LCD's display memory enlarged and
// turns mouse input into pen input on the pad.

#include "adapters/linux/pad/VirtualPadWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "PadTestSupport.h"
#include "adapters/linux/pad/ScrivexControl.h"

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

}  // namespace
}  // namespace plumeta::pad
