// A signing with no person at the screen, end to end: the real capture window
// on a platform's adapters, our pad control bound to the virtual pad, a
// paged annotation with the LCD buttons, and a signer script that the virtual
// pad plays in real time: strokes, taps on "->", "<-" and "OK " and clicks on
// the window's buttons. The LCD pages change and the window raises its events
// in order.

#include <gtest/gtest.h>

#include <cstdio>

#include "capture/LcdButton.h"
#include "helpers/CaptureWindowRig.h"
#include "helpers/OpenedLcdPad.h"
#include "pad/ScrivexControl.h"

namespace plumeta::testing_support {
namespace {

using Strings = std::vector<std::string>;

// LCD points inside the buttons as the window lays them out on the 320 x 240
// LCD (font 19: buttons 21 pixels high at the left edge).
constexpr const char* kPrevAt = "5,10";
constexpr const char* kNextAt = "5,96";
constexpr const char* kOkAt = "5,229";

// The longest a scripted signing may take here.
constexpr int kTimeLimitMs = 30000;

std::string Tap(const char* at) { return std::string("tap lcd ") + at + "\n"; }

// Twenty lines: two text pages (13 lines and 7), then the signing page.
String TwentyLines() {
  String text;
  for (int i = 1; i <= 20; ++i) text += (i > 1 ? u"\n" : u"") + FromUtf8("Line " + std::to_string(i));
  return text;
}

// The rig's window laid out as the device class lays it out when it opens an
// LCD pad and displays an annotation: the LCD buttons and the sign line on,
// the tablet open with its pen events, the first page shown.
class ScriptedSigning {
 public:
  explicit ScriptedSigning(const std::string& script, const String& annotation)
      : rig_(MakeCaptureWindowRig(script)) {
    SignCaptureForm& w = *rig_->window;
    w.Load();
    w.Show();
    control_ = std::dynamic_pointer_cast<pad::ScrivexControl>(w.Scrivex1());
    rig_->globals->g_LcdSigLine = true;
    LayOutForOpenedLcdPad(*rig_->globals, w);
    w.SetAnnotation(annotation);
    w.ShowButtons();
    w.ShowAnnotationPageZero();
    // Opening the tablet starts the signer.
    w.Scrivex1()->SetTabletState(1);
    w.Scrivex1()->SetPenEventMask(3);
    // Each event with the page, the LCD's hot spots (its buttons) and the ink at that moment.
    rig_->events->on_event = [this](const std::string& event) {
      const auto& window = rig_->window;
      seen.push_back(event + " page " + (window ? std::to_string(window->m_Page) : "-") + ", " +
                     std::to_string(Device().Spots().Count()) + " buttons, " +
                     std::to_string(control_->numberOfTabletPoints()) + " points");
    };
  }

  SignCaptureForm& Window() { return *rig_->window; }
  pad::VirtualPadDevice& Device() { return rig_->Device(); }
  CaptureWindowRig& Rig() { return *rig_; }

  // Returns whether the point "x,y" lies inside the button.
  static bool Inside(const LcdButton& b, const char* at) {
    int x = 0, y = 0;
    std::sscanf(at, "%d,%d", &x, &y);
    return x >= b.Left() && x < b.Left() + b.Width() && y >= b.Top() && y < b.Top() + b.Height();
  }

  // Lets the event loop run until the signer has played its script and `count`
  // events were raised, or the time limit passes; returns whether it got there.
  bool PlayUntil(std::size_t count) {
    if (!rig_->HasSigner()) return false;
    return rig_->WaitFor([&] { return rig_->SignerFinished() && seen.size() >= count; }, kTimeLimitMs);
  }

  Strings seen;

 private:
  std::unique_ptr<CaptureWindowRig> rig_;
  std::shared_ptr<pad::ScrivexControl> control_;
};

TEST(CaptureWindowSigning, AScriptedSignerPagesSignsAcceptsAndClicks) {
  // After each tap the signer waits past the 600 ms in which the pen-up
  // handler runs a second time.
  const std::string script = std::string("wait 100\n") + Tap(kNextAt) + "wait 900\n" + Tap(kNextAt) +
                             "wait 900\n"
                             "stroke lcd 120,120 160,140 200,120 240,130\n"
                             "wait 100\n" +
                             Tap(kPrevAt) + "wait 900\n" + Tap(kNextAt) +
                             "wait 900\n"
                             "stroke lcd 120,120 160,140 200,120 240,130\n"
                             "wait 100\n" +
                             Tap(kOkAt) +
                             "wait 900\n"
                             "click Next\n"
                             "click Clear\n";
  ScriptedSigning s(script, TwentyLines());
  SignCaptureForm& w = s.Window();
  ASSERT_TRUE(w.m_MultiPage);
  ASSERT_EQ(w.m_PageCount, 2);
  ASSERT_TRUE(ScriptedSigning::Inside(*w.m_BtnPrev, kPrevAt));
  ASSERT_TRUE(ScriptedSigning::Inside(*w.m_BtnNext, kNextAt));
  ASSERT_TRUE(ScriptedSigning::Inside(*w.m_BtnOk, kOkAt));
  EXPECT_EQ(s.Device().Spots().Count(), 1u) << "the first page shows \"->\" alone";

  // The first text page has "->", the second "<-" and "->", the signing page
  // "CLR", "OK " and "<-". "<-" on the signing page discards the ink.
  const Strings want{
      "UpdateSignCaptureFormState page 1, 2 buttons, 0 points",  // "->"
      "UpdateSignCaptureFormState page 1, 2 buttons, 0 points",  // its second run, 600 ms after the pen-down
      "UpdateSignCaptureFormState page 2, 3 buttons, 0 points",  // "->"
      "UpdateSignCaptureFormState page 2, 3 buttons, 0 points",
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // the stroke
      "NewDataNotification page 2, 0 buttons, 0 points",         // "<-": the signature goes
      "UpdateSignCaptureFormState page 1, 2 buttons, 0 points",
      "UpdateSignCaptureFormState page 1, 2 buttons, 0 points",
      "UpdateSignCaptureFormState page 2, 3 buttons, 0 points",  // "->"
      "UpdateSignCaptureFormState page 2, 3 buttons, 0 points",
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // the stroke
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // "OK ": the window's Accept
      "AcceptClicked page 2, 3 buttons, 4 points",
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // the pen-up's own
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // its second run
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // click Next
      "NextClicked page 2, 3 buttons, 4 points",
      "UpdateSignCaptureFormState page 2, 3 buttons, 4 points",  // click Clear
      "ClearClicked page 2, 0 buttons, 0 points",                // the LCD and the ink cleared
  };
  ASSERT_TRUE(s.PlayUntil(want.size())) << ::testing::PrintToString(s.seen);
  EXPECT_EQ(s.seen, want);
  EXPECT_TRUE(s.Rig().boxes.boxes.empty());
}

// The host ends the device inside AcceptClicked of an "OK " tap: the window
// is unloaded and dropped while its pen-up still runs. It ends quietly and
// nothing of the window runs afterwards.
TEST(CaptureWindowSigning, AnOkTapWhoseAcceptEndsTheWindow) {
  ScriptedSigning s(std::string("wait 100\n") + Tap(kOkAt) + "wait 900\n", u"Sign below");
  ASSERT_FALSE(s.Window().m_MultiPage);
  ASSERT_TRUE(ScriptedSigning::Inside(*s.Window().m_BtnOk, kOkAt));
  s.Rig().events->During("AcceptClicked", [&s] {
    s.Window().Unload();
    s.Rig().window.reset();
  });
  ASSERT_TRUE(s.PlayUntil(3)) << ::testing::PrintToString(s.seen);
  s.Rig().WaitFor([] { return false; },
                  700);  // past the 600 ms in which a loaded window would run its pen-up again
  EXPECT_EQ(s.seen, (Strings{"UpdateSignCaptureFormState page 0, 2 buttons, 0 points",
                             "AcceptClicked page 0, 2 buttons, 0 points",
                             "UpdateSignCaptureFormState page -, 0 buttons, 0 points"}));
  EXPECT_TRUE(s.Rig().boxes.boxes.empty());
  s.Rig().Settle();
}

}  // namespace
}  // namespace plumeta::testing_support
