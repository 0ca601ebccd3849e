// The virtual pad's window: it shows the LCD's display memory enlarged and
// turns mouse input into pen input on the pad.

#include "adapters/qt/pad/VirtualPadWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "PadTestSupport.h"
#include "adapters/qt/pad/ViewOf.h"
#include "adapters/qt/pad/ScrivexWidget.h"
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

// Where the pad's window goes beside a capture window: the largest scale
// that fits on one side, tried right, left, below, above; where none fits,
// scale 1 in the place that covers the least of the capture window.
TEST(VirtualPadWindow, GoesBesideTheCaptureWindowAtTheLargestScaleThatFits) {
  const QSize lcd(320, 240);
  const QMargins frame(4, 30, 4, 4);
  struct Case {
    QRect screen, capture;
    int scale;
    QPoint top_left;
    bool clear;
  };
  const Case cases[] = {
      // A wide screen: right of the window at scale 3 (960 x 720 plus the frame).
      {QRect(0, 0, 2560, 1440), QRect(800, 600, 340, 200), 3, QPoint(1152, 600), true},
      // No room on the right: left of it, held to the screen's top edge.
      {QRect(0, 0, 1920, 1080), QRect(1200, 500, 340, 200), 3, QPoint(220, 326), true},
      // 1920 x 1080, the window centred: 790 pixels on each side take scale 2.
      {QRect(0, 0, 1920, 1080), QRect(790, 440, 340, 200), 2, QPoint(1142, 440), true},
      // 1280 x 1024, the window centred: scale 1.
      {QRect(0, 0, 1280, 1024), QRect(470, 415, 340, 200), 1, QPoint(822, 415), true},
      // A screen that the capture window fills: scale 1, the first place that covers least.
      {QRect(0, 0, 400, 300), QRect(0, 0, 400, 300), 1, QPoint(72, 0), false},
  };
  for (const Case& c : cases) {
    const auto place = VirtualPadWindow::PlaceBeside(c.screen, c.capture, lcd, 3, frame);
    EXPECT_EQ(place.scale, c.scale) << c.capture.x();
    EXPECT_EQ(place.top_left, c.top_left) << c.capture.x();
    EXPECT_EQ(place.clear, c.clear) << c.capture.x();
    if (place.clear) {
      const QRect outer(place.top_left, QSize(320 * place.scale + 8, 240 * place.scale + 34));
      EXPECT_TRUE(c.screen.contains(outer));
      EXPECT_FALSE(outer.intersects(c.capture));
    }
  }
}

// A capture window (a window that hosts the pad control's widget) that opens
// over the pad's LCD moves the pad's window beside it; other windows do not.
TEST(VirtualPadWindow, MovesOutFromUnderACaptureWindow) {
  testing::PadRig rig;
  auto ctl = rig.factory->CreateHostedControl();
  VirtualPadWindow window(rig.factory->Device());
  window.move(0, 0);
  window.show();
  QWidget other;
  other.setGeometry(0, 0, 200, 100);
  other.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.pos(), QPoint(0, 0));

  QWidget capture;
  auto* layout = new QVBoxLayout(&capture);
  layout->addWidget(qt::ViewOf(ctl));
  capture.setGeometry(0, 0, 300, 200);
  capture.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.frameGeometry().intersects(capture.frameGeometry()))
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " scale " << window.Scale();
  EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
  EXPECT_EQ(window.size(), QSize(320 * window.Scale(), 240 * window.Scale()));
}

// Closing the window unplugs the pad and the window stays; a click plugs it
// in again. While unplugged, a box of the server leaves the window usable
// (it becomes one of the box's windows); while plugged in, it does not.
TEST(VirtualPadWindow, ClosingUnplugsThePadAndTheWindowStaysToPlugItIn) {
  testing::PadRig rig;
  auto ctl = rig.factory->CreateHostedControl();
  ctl->SetTabletState(1);
  VirtualPadDevice& device = rig.factory->Device();
  VirtualPadWindow window(device);
  window.show();

  auto transient_under_box = [&] {
    QWindow* seen = reinterpret_cast<QWindow*>(1);
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("Retry?"));
    box.setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(0, &box, [&] {
      seen = window.windowHandle()->transientParent() == QGuiApplication::modalWindow()
                 ? QGuiApplication::modalWindow()
                 : nullptr;
      box.done(0);
    });
    box.exec();
    window.windowHandle()->setTransientParent(nullptr);
    return seen != nullptr;
  };
  EXPECT_FALSE(transient_under_box());

  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(device.Connected());
  EXPECT_EQ(ctl->TabletState(), 0);
  EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("(unplugged)")));
  EXPECT_TRUE(transient_under_box());
  // Closing again changes nothing.
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(device.Connected());

  const int s = window.Scale();
  Mouse(window, QEvent::MouseButtonPress, QPoint(100 * s, 50 * s), Qt::LeftButton);
  Mouse(window, QEvent::MouseButtonRelease, QPoint(100 * s, 50 * s), Qt::NoButton);
  EXPECT_TRUE(device.Connected());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Scrivex virtual pad - LumavoLCD4X3"));
  // The click that plugged the pad in left no ink; once the tablet is opened again, ink comes.
  EXPECT_TRUE(ctl->Ink().strokes.empty());
  ctl->SetTabletState(1);
  ctl->SetPenEventMask(3);
  Mouse(window, QEvent::MouseButtonPress, QPoint(100 * s, 50 * s), Qt::LeftButton);
  Mouse(window, QEvent::MouseButtonRelease, QPoint(150 * s, 50 * s), Qt::NoButton);
  EXPECT_EQ(ctl->Ink().strokes.size(), 1u);
}

}  // namespace
}  // namespace plumeta::pad
