// The tablet of our control bound to the virtual pad: opening, pen events,
// ink in the signing area, the LCD echo, hot spots touched by the scripted
// signer, disconnect and connect.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

#include "PadTestSupport.h"
#include "pad/ScrivexControl.h"
#include "automation/Conversions.h"

namespace plumeta::pad {
namespace {

using Plane = LcdMemory::Plane;

using testing::CountSet;

// A hosted control on a 320 x 240 pad with a script; it records its pen events.
struct Signing {
  explicit Signing(const std::string& script, const std::string& model = "LumavoLCD4X3")
      : rig(model, script), pad(rig.factory->CreateHostedControl()) {
    pad->PenDown = [this] { events.push_back("down"); };
    pad->PenUp = [this] { events.push_back("up"); };
  }
  void Open(int mask = 3) {
    pad->SetTabletState(1);
    pad->SetPenEventMask(mask);
  }
  void Play() {
    ASSERT_NE(rig.factory->Player(), nullptr) << rig.notes.str();
    rig.factory->Player()->RunAllNow();
  }
  testing::PadRig rig;
  std::shared_ptr<ScrivexControl> pad;
  std::vector<std::string> events;
};

// The program's pen-down handler asks the hot spots while the pen touches;
// the scripted taps land inside and outside the button.
TEST(PadPen, HotSpotReportsAScriptedTouch) {
  Signing s("tap lcd 5,60\ntap lcd 200,200\ntap lcd 29,69");
  s.Open();
  s.pad->KeyPadAddHotSpot(0, 1, 0, 50, 30, 20);
  s.pad->KeyPadAddHotSpot(1, 1, 0, 200, 30, 20);
  std::vector<std::int32_t> at_down, at_up;
  s.pad->PenDown = [&] {
    std::vector<Variant> args{std::int16_t{0}};
    at_down.push_back(CLng(s.pad->InvokeByName(u"KeyPadQueryHotSpot", InvokeKind::Method, args)));
    at_down.push_back(s.pad->KeyPadQueryHotSpot(1));
  };
  s.pad->PenUp = [&] { at_up.push_back(s.pad->KeyPadQueryHotSpot(0)); };
  s.Play();
  EXPECT_EQ(at_down, (std::vector<std::int32_t>{1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(at_up, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(s.pad->KeyPadQueryHotSpot(0), 0) << "the pen is up";
  s.pad->KeyPadClearHotSpotList();
  EXPECT_EQ(s.rig.factory->Device().Spots().Count(), 0u);
}

TEST(PadPen, EventsFollowTheMaskAndTheTabletState) {
  const struct {
    bool open;
    int mask;
    std::vector<std::string> events;
    int points;
  } cases[] = {
      {true, 3, {"down", "up"}, 3},
      {true, 0, {}, 3},
      {true, 1, {"down"}, 3},
      {false, 3, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    Signing s("stroke lcd 100,100 120,110 140,120");
    if (c.open)
      s.Open(c.mask);
    else
      s.pad->SetPenEventMask(c.mask);
    s.Play();
    EXPECT_EQ(s.events, c.events);
    EXPECT_EQ(s.pad->numberOfTabletPoints(), c.points);
  }
}

// Ink is taken in the signing area only (given in LCD pixels here) and echoed
// on the display inside the LCD ink area while LcdInkMode is 2.
TEST(PadPen, SigningAreaAndLcdEcho) {
  Signing s("stroke lcd 10,100 60,100 100,100\nstroke lcd 200,20 200,60");
  s.Open();
  s.pad->SetSigningArea(1, 40, 0, 280, 240);
  s.pad->SetLcdInkArea(40, 0, 280, 240);
  s.pad->SetLcdInkMode(2);
  s.Play();
  const auto& ink = s.pad->Ink();
  ASSERT_EQ(ink.strokes.size(), 2u);
  ASSERT_EQ(ink.strokes[0].points.size(), 2u) << "the point left of the area is dropped";
  // LCD pixel 60,100 is at the centre of its square of logical units (2000 / 320 per pixel).
  EXPECT_EQ(ink.strokes[0].points[0].x, (2 * 60 + 1) * 2000 / 640);
  EXPECT_EQ(ink.strokes[0].points[0].y, (2 * 100 + 1) * 1500 / 480);
  EXPECT_EQ(s.events, (std::vector<std::string>{"down", "up", "down", "up"}));
  const LcdMemory& lcd = s.rig.factory->Device().Lcd();
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, Rect{0, 0, 40, 240}), 0) << "no echo outside the ink area";
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, Rect{60, 100, 41, 1}), 41) << "the line between the points";
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, Rect{200, 20, 1, 41}), 41);
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, Rect{0, 0, 320, 240}), 0);
}

TEST(PadPen, NoEchoUnlessInkModeIsTwo) {
  Signing s("stroke lcd 60,100 100,100");
  s.Open();
  s.pad->SetLcdInkMode(1);
  s.Play();
  EXPECT_EQ(s.pad->numberOfTabletPoints(), 2);
  EXPECT_EQ(CountSet(s.rig.factory->Device().Lcd(), Plane::kDisplay, Rect{0, 0, 320, 240}), 0);
}

// Ink points carry milliseconds since the first point, from the clock.
TEST(PadPen, PointsCarryTheirTime) {
  Signing s("");
  s.Open();
  auto& device = s.rig.factory->Device();
  device.PenDown(100, 100);
  s.rig.clock.Advance(15);
  device.PenMove(200, 150);
  s.rig.clock.Advance(20);
  device.PenUp(300, 160);
  const auto& points = s.pad->Ink().strokes.at(0).points;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].t_ms, 0);
  EXPECT_EQ(points[1].t_ms, 15);
  EXPECT_EQ(points[2].t_ms, 35);
}

// A control whose logical size differs from the pad's gets its points scaled.
TEST(PadPen, PointsAreInTheControlsLogicalUnits) {
  Signing s("stroke tablet 1000,750 1999,1499");
  s.pad->SetTabletLogicalXSize(4000);
  s.pad->SetTabletLogicalYSize(750);
  s.Open();
  s.Play();
  const auto& points = s.pad->Ink().strokes.at(0).points;
  EXPECT_EQ(points.at(0).x, 2000);
  EXPECT_EQ(points.at(0).y, 375);
  EXPECT_EQ(s.pad->Ink().logical_width, 4000);
}

// A disconnect loses the LCD and the hot spots; the tablet reads closed and
// the pad disconnected until it comes back.
TEST(PadPen, DisconnectAndConnect) {
  Signing s("disconnect\nwait 10\ntap lcd 5,5\nconnect\ntap lcd 5,5");
  s.Open();
  s.pad->KeyPadAddHotSpot(0, 1, 0, 0, 30, 20);
  s.pad->LCDWriteFile(1, 1, 0, 0, 320, 240, 0, String());
  s.pad->LcdRefresh(3, 0, 0, 320, 240);
  auto* player = s.rig.factory->Player();
  ASSERT_NE(player, nullptr);
  std::vector<bool> connected;
  s.rig.factory->Device().AddChangeListener([&] { connected.push_back(s.pad->IsPadConnected()); });
  player->RunAllNow();
  EXPECT_EQ(connected.front(), false);
  EXPECT_EQ(connected.back(), true);
  EXPECT_EQ(s.events, (std::vector<std::string>{"down", "up"})) << "the tap while away is lost";
  EXPECT_EQ(s.pad->TabletState(), 1) << "the tablet reopens by itself (id 51 True)";
  const LcdMemory& lcd = s.rig.factory->Device().Lcd();
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, Rect{0, 0, 320, 240}), 0);
  EXPECT_EQ(s.rig.factory->Device().Spots().Count(), 0u);
}

// Pen input that arrives on another thread reaches the control on its own
// thread, through the event loop.
TEST(PadPen, EventsRunOnTheThreadThatOwnsTheControl) {
  Signing s("");
  s.Open();
  std::vector<QThread*> threads;
  s.pad->PenDown = [&] { threads.push_back(QThread::currentThread()); };
  s.pad->PenUp = [&] { threads.push_back(QThread::currentThread()); };
  std::thread input([&] {
    s.rig.factory->Device().PenDown(100, 100);
    s.rig.factory->Device().PenUp(100, 100);
  });
  input.join();
  EXPECT_TRUE(threads.empty()) << "nothing runs before the owner's event loop";
  QCoreApplication::processEvents();
  EXPECT_EQ(threads, (std::vector<QThread*>{QThread::currentThread(), QThread::currentThread()}));
  EXPECT_EQ(s.pad->numberOfTabletPoints(), 1);
}

// A pad without LCD takes tablet points; LCD points of a script have nowhere to go.
TEST(PadPen, PadWithoutLcdTakesTabletPointsOnly) {
  Signing s("tap lcd 10,10\ntap tablet 100,100", "LumavoPad");
  s.Open();
  s.Play();
  EXPECT_EQ(s.pad->LcdSize(), 0);
  EXPECT_EQ(s.pad->numberOfTabletPoints(), 1);
  EXPECT_EQ(s.pad->Ink().strokes.at(0).points.at(0).x, 100);
  EXPECT_EQ(s.events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(s.pad->KeyPadQueryHotSpot(0), 0);
}

// A pad that leaves while the pen is down ends the stroke with a pen-up first.
TEST(PadPen, DisconnectWhileThePenIsDownLiftsIt) {
  Signing s("");
  s.Open();
  auto& device = s.rig.factory->Device();
  device.PenDown(500, 500);
  device.PenMove(600, 500);
  device.SetConnected(false);
  EXPECT_EQ(s.events, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(device.PenTouching());
  device.PenMove(700, 500);
  EXPECT_EQ(s.pad->numberOfTabletPoints(), 2);
}

TEST(PadPen, WithoutAutoReconnectADisconnectClosesTheTablet) {
  Signing s("disconnect\nconnect");
  std::vector<Variant> args{false};
  s.pad->InvokeById(pad::kUnnamed51, InvokeKind::PropertyPut, args);
  s.Open();
  s.Play();
  EXPECT_TRUE(s.pad->IsPadConnected());
  EXPECT_EQ(s.pad->TabletState(), 0);
  s.pad->SetTabletState(1);
  EXPECT_EQ(s.pad->TabletState(), 1);
}

TEST(PadPen, TabletOpensOnlyOnAnAttachedConnectedPad) {
  Signing s("");
  s.rig.factory->Device().SetConnected(false);
  s.pad->SetTabletState(1);
  EXPECT_EQ(s.pad->TabletState(), 0);
  EXPECT_FALSE(s.pad->IsPadConnected());
  s.rig.factory->Device().SetConnected(true);
  s.pad->SetTabletState(1);
  EXPECT_EQ(s.pad->TabletState(), 1);
  s.pad->SetTabletState(0);
  EXPECT_EQ(s.pad->TabletState(), 0);
  try {
    s.pad->SetTabletState(7);
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kInvalidProcedureCall);
  }
}

// A pad plugged into one COM port is reached only through that port; the
// control opens COM1 until it is told another.
TEST(PadPen, TabletOpensOnlyOnThePortThePadIsOn) {
  testing::IniOnFiles files;
  files.Write(std::string(kDefaultPadIniPath),
              testing::WithKey(testing::ShippedIni(), "VirtualPad", "ComPort", "7"));
  fakes::ManualClock clock;
  LinuxObjectFactory::Options o;
  o.show_pad_window = false;
  LinuxObjectFactory factory(files.ini, files.files, clock, o);
  const auto pad = factory.CreateHostedControl();
  EXPECT_EQ(factory.Device().ComPort(), 7);
  EXPECT_EQ(pad->TabletComPort(), 1);
  pad->SetTabletState(1);
  EXPECT_EQ(pad->TabletState(), 0);
  EXPECT_TRUE(pad->IsPadConnected());
  pad->SetTabletComPort(7);
  pad->SetTabletState(1);
  EXPECT_EQ(pad->TabletState(), 1);
}

// A snapshot saves the LCD's display memory as the pad's window shows it.
TEST(PadPen, ASnapshotSavesTheLcdAsThePadWindowShowsIt) {
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("lcd.png")).toStdString();
  Signing s("snapshot pad " + file + "\nsnapshot pad " +
            dir.filePath(QStringLiteral("no/such/x.png")).toStdString());
  s.rig.factory->Device().Lcd().SetPixel(LcdMemory::Plane::kDisplay, 10, 20, true);
  s.Play();
  const QImage picture(QString::fromStdString(file));
  ASSERT_EQ(picture.size(), QSize(960, 720));
  EXPECT_LT(qGray(picture.pixel(31, 61)), 100);
  EXPECT_GT(qGray(picture.pixel(40, 61)), 100);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no/such/x.png"))));
}

// The scripted signer starts when the tablet first opens, on the event loop's timer.
TEST(PadPen, ScriptPlaysAfterTheTabletOpens) {
  Signing s("wait 5\nstroke lcd 100,100 110,100");
  QCoreApplication::processEvents();
  EXPECT_FALSE(s.rig.factory->Player()->Finished());
  s.Open();
  for (int i = 0; i < 200 && !s.rig.factory->Player()->Finished(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  EXPECT_TRUE(s.rig.factory->Player()->Finished());
  EXPECT_EQ(s.pad->numberOfTabletPoints(), 2);
}

TEST(PadPen, FaultyScriptIsNotedAndNotPlayed) {
  testing::PadRig rig("LumavoLCD4X3", "stroke lcd 1,1\nfly");
  EXPECT_EQ(rig.factory->Player(), nullptr);
  EXPECT_EQ(rig.notes.str(),
            "Scrivex: signer script test script: line 2: unknown command \"fly\"; no signer plays\n");
}

// On the 240 x 64 pad the LCD sits inside the tablet; SetLcdGeometry of its size moves it.
TEST(PadPen, LcdPositionOnTheTablet) {
  std::vector<Variant> args{std::int16_t{0},   std::int16_t{240},  std::int16_t{64}, std::int16_t{100},
                            std::int16_t{100}, std::int16_t{1900}, std::int16_t{600}};
  Signing wide("tap lcd 0,0\ntap lcd 239,63", "LumavoLCD1X5");
  wide.pad->InvokeById(pad::kSetLcdGeometry, InvokeKind::Method, args);
  wide.Open();
  wide.Play();
  ASSERT_EQ(wide.pad->Ink().strokes.size(), 2u);
  EXPECT_EQ(wide.pad->Ink().strokes[0].points[0].x, 100 + 1800 / 480);
  EXPECT_EQ(wide.pad->Ink().strokes[0].points[0].y, 100 + 500 / 128);
  EXPECT_EQ(wide.pad->Ink().strokes[1].points[0].x, 100 + (479 * 1800) / 480);
}

// A geometry that is not this LCD's (another model's section, or the seven
// zeros of a missing one) leaves the LCD where it is on the tablet.
TEST(PadPen, AGeometryOfAnotherLcdIsIgnored) {
  testing::PadRig rig("LumavoLCD1X5");
  auto pad = rig.factory->CreateHostedControl();
  const PadModel before = rig.factory->Device().Model();
  const std::vector<std::vector<std::int16_t>> others{
      {0, 0, 0, 0, 0, 0, 0}, {1, 320, 240, 0, 0, 2000, 1500}, {1, 240, 65, 10, 10, 100, 100}};
  for (const auto& g : others) {
    std::vector<Variant> args(g.begin(), g.end());
    pad->InvokeById(pad::kSetLcdGeometry, InvokeKind::Method, args);
    const PadModel& now = rig.factory->Device().Model();
    EXPECT_EQ(now.lcd_x_start, before.lcd_x_start);
    EXPECT_EQ(now.lcd_y_start, before.lcd_y_start);
    EXPECT_EQ(now.lcd_x_stop, before.lcd_x_stop);
    EXPECT_EQ(now.lcd_y_stop, before.lcd_y_stop);
  }
}

// A pen handler that lets go of the last reference to the control (the window
// that held it went): the control lives to the end of its own pen dispatch,
// so the handler may still use it, and goes afterwards.
TEST(PadPen, AControlDroppedByItsOwnPenHandlerLivesToTheEndOfTheDispatch) {
  for (const bool at_down : {true, false}) {
    SCOPED_TRACE(at_down ? "pen-down" : "pen-up");
    testing::PadRig rig;
    std::shared_ptr<ScrivexControl> pad = rig.factory->CreateHostedControl();
    pad->SetTabletState(1);
    pad->SetPenEventMask(3);
    const std::weak_ptr<ScrivexControl> watch = pad;
    bool alive_inside = false;
    std::int32_t points = -1;
    // Captured by reference: the handler's own storage lives in the control.
    auto drop = [&] {
      pad.reset();
      alive_inside = !watch.expired();
      if (const auto still = watch.lock()) points = still->numberOfTabletPoints();
    };
    (at_down ? pad->PenDown : pad->PenUp) = drop;
    rig.factory->Device().PenDown(1000, 1000);
    rig.factory->Device().PenUp(1000, 1000);
    EXPECT_TRUE(alive_inside);
    EXPECT_EQ(points, 1);
    EXPECT_TRUE(watch.expired());
  }
}

}  // namespace
}  // namespace plumeta::pad
