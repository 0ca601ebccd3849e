// The capture window's buttons, the events they raise, the activity timer,
// and a window that its own handlers unload or drop.

#include <algorithm>

#include "CaptureFixture.h"

namespace plumeta {
namespace {

// Each test starts from a window loaded for signing on an LCD pad; the helpers read the pad's
// recorded call list, and the ActivityTimer and WindowReentry fixtures reuse this setup unchanged.
class WindowButtons : public CaptureFixture {
 protected:
  void SetUp() override { LoadWindowSigningOnLcdPad(); }
  // Clicks a button as the signer would; false when the window raised no click.
  bool Click(StringView button) { return Form()->Click(button); }
  // Notes, at the moment the event is raised, how many pad calls were made.
  void NoteCallsAt(const std::string& event, std::size_t& count) {
    // The count is taken by reference when the event is raised, so comparing it with IndexOf shows
    // whether the event came before or after a given pad call; the counter must outlive the click.
    events->During(event, [this, &count] { count = pad->Calls().size(); });
  }
  // Returns where a call stands among the pad's calls (the size when it is missing).
  std::size_t IndexOf(const std::string& call) const {
    const auto calls = pad->Calls();
    // A missing call yields the list's size, e.g. IndexOf("c") on {"a","b"} gives 2, so tests
    // compare against Calls().size() to check that a call never happened.
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
  // Returns whether the pad got these calls in this order (others may come between).
  bool CalledInOrder(const std::vector<std::string>& want) const {
    const auto calls = pad->Calls();
    auto at = calls.begin();
    for (const auto& w : want) {
      // Each search resumes one past the previous match, so order matters: wanting {"x","y"} in
      // {"y","x"} finds x at 1, then finds no y from 2 on, and gives false.
      at = std::find(at, calls.end(), w);
      if (at == calls.end()) return false;
      ++at;
    }
    return true;
  }
  // The key text expected when no key string is configured; ClearWritesTheConfiguredKeyText shows
  // that g_PadKeyString replaces it.
  const std::vector<std::string> kClearCalls{"ClearTablet()", "KeyString=\"7E3A91C4B58D26F1\"",
                                             "EncryptionMode=0"};
};

TEST_F(WindowButtons, ClearRaisesTheStateEventThenClearsInkKeyAndLcdThenClearClicked) {
  // at_update starts high so an event that is never raised fails the EXPECT_LE below; at_clear
  // starts at 0 so a missing ClearClicked leaves it short of the final call count.
  std::size_t at_update = 99, at_clear = 0;
  NoteCallsAt("UpdateSignCaptureFormState", at_update);
  NoteCallsAt("ClearClicked", at_clear);
  ASSERT_TRUE(Click(u"m_CmdClear"));
  EXPECT_EQ(events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "ClearClicked"}));
  EXPECT_TRUE(CalledInOrder(kClearCalls));
  EXPECT_LE(at_update, IndexOf("ClearTablet()"));  // before the ink is cleared
  // Equal to the final count: no pad call follows ClearClicked.
  EXPECT_EQ(at_clear, pad->Calls().size());        // after everything else
  const auto& records = Form()->Records();
  EXPECT_NE(std::find(records.begin(), records.end(), "Refresh"), records.end());
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(WindowButtons, ClearWritesTheConfiguredKeyText) {
  globals.g_PadKeyString = u"0123456789ABCDEF";
  Click(u"m_CmdClear");
  const auto calls = pad->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "KeyString=\"0123456789ABCDEF\""), calls.end());
}

TEST_F(WindowButtons, AFailingPadCallIsReportedAndTheEventsStillFollow) {
  // Error 5 on ClearTablet is reported with statement 90, yet the key calls and both events still
  // follow.
  pad->Fail("ClearTablet", 5);
  Click(u"m_CmdClear");
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{
                u"ERROR #5 SignCaptureForm:cmdClear_Click:90 Invalid procedure call or argument"}));
  EXPECT_EQ(events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "ClearClicked"}));
  const auto calls = pad->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EncryptionMode=0"), calls.end());
}

TEST_F(WindowButtons, AFailingTabletStateReadIsReportedAndTheClearGoesOn) {
  // A tabletstate read that answers 91 is reported at statement 130, and the clear still ends with
  // ClearClicked.
  pad->Fail("TabletState", 91);
  Click(u"m_CmdClear");
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{u"ERROR #91 SignCaptureForm:cmdClear_Click:130 Object variable "
                                 u"or With block variable not set"}));
  EXPECT_EQ(events->events.back(), "ClearClicked");
}

TEST_F(WindowButtons, ClearWithoutAnLcdStillClearsInkAndKeys) {
  // With no LCD, and with an LCD whose tablet state is 0, ClearLCD() is never called, while ink
  // and keys are cleared both times.
  for (bool has_lcd : {false, true}) {
    globals.g_HasLcd = has_lcd;
    if (has_lcd) pad->SetTabletState(0);
    pad->ClearCalls();
    events->events.clear();
    Click(u"m_CmdClear");
    EXPECT_EQ(events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "ClearClicked"}));
    EXPECT_TRUE(CalledInOrder(kClearCalls)) << has_lcd;
    EXPECT_EQ(IndexOf("ClearLCD()"), pad->Calls().size()) << has_lcd;
  }
}

TEST_F(WindowButtons, EachButtonsEventsInOrder) {
  struct Case {
    const char16_t* button;
    bool accept_close;
    std::vector<std::string> events;
    std::vector<std::string> pad_calls;
  };
  // Close raises only UserClosingDisplay; Prev alone touches the pad, making it visible; Accept
  // adds UserClosingDisplay only when g_AcceptClose is set.
  const Case cases[] = {
      {u"m_CmdClose", false, {"UserClosingDisplay"}, {}},
      {u"m_CmdPrev", false, {"UpdateSignCaptureFormState", "PreviousClicked"}, {"Visible=True"}},
      {u"m_CmdNext", false, {"UpdateSignCaptureFormState", "NextClicked"}, {}},
      {u"m_CmdAccept", false, {"UpdateSignCaptureFormState", "AcceptClicked"}, {}},
      {u"m_CmdAccept", true, {"UpdateSignCaptureFormState", "AcceptClicked", "UserClosingDisplay"}, {}},
  };
  for (const Case& c : cases) {
    globals.g_AcceptClose = c.accept_close;
    events->events.clear();
    pad->ClearCalls();
    ASSERT_TRUE(Click(c.button));
    EXPECT_EQ(events->events, c.events) << ToUtf8(c.button) << c.accept_close;
    EXPECT_EQ(pad->Calls(), c.pad_calls) << ToUtf8(c.button);
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(WindowButtons, PreviousShowsThePadBeforeItsEventsAndNextLeavesItHidden) {
  pad->SetVisible(false);
  bool visible_at_update = false;
  // Visibility is read while the first event is raised, so Prev must show the pad before
  // UpdateSignCaptureFormState, not after.
  events->During("UpdateSignCaptureFormState", [&] { visible_at_update = pad->Visible(); });
  Click(u"m_CmdNext");
  EXPECT_FALSE(visible_at_update);
  EXPECT_FALSE(pad->Visible());
  Click(u"m_CmdPrev");
  EXPECT_TRUE(visible_at_update);
}

TEST_F(WindowButtons, TheSecondEventFollowsOnlyWhenTheFirstIsHandled) {
  std::vector<std::string> seen_inside;
  // The handler sees only the first event, so the second is raised after the first handler has
  // returned.
  events->During("UpdateSignCaptureFormState", [&] { seen_inside = events->events; });
  Click(u"m_CmdNext");
  EXPECT_EQ(seen_inside, std::vector<std::string>{"UpdateSignCaptureFormState"});
}

TEST_F(WindowButtons, AHandlerThatFailsIsReportedWithItsStatementAndTheNextEventFollows) {
  // The handler's Overflow is reported with the click's own statement number, 10, and each click
  // still raises its second event; each box goes to the log once, under the application title.
  events->During("UpdateSignCaptureFormState", [] { Raise(err::kOverflow); });
  Click(u"m_CmdNext");
  Click(u"m_CmdAccept");
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{u"ERROR #6 SignCaptureForm:cmdNext_Click:10 Overflow",
                                 u"ERROR #6 SignCaptureForm:cmdAccept_Click:10 Overflow"}));
  EXPECT_EQ(events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "NextClicked",
                                                      "UpdateSignCaptureFormState", "AcceptClicked"}));
  EXPECT_EQ(fake.boxes.boxes[0].title, globals.g_AppTitle);
  const auto log = NewLogMessages();
  ASSERT_EQ(log.size(), 2u);  // ErrBox logs each
  EXPECT_EQ(log[0], "ERROR #6 SignCaptureForm:cmdNext_Click:10 Overflow");
}

TEST_F(WindowButtons, ADisabledOrHiddenButtonGivesNoClick) {
  // A disabled button, and the fingerprint button hidden by default, produce no click and no
  // events; enabling again restores the click.
  window->m_CmdNext.SetEnabled(false);
  EXPECT_FALSE(Click(u"m_CmdNext"));
  EXPECT_FALSE(Click(u"m_CmdFingerprint"));  // hidden as designed
  EXPECT_TRUE(events->events.empty());
  window->m_CmdNext.SetEnabled(true);
  EXPECT_TRUE(Click(u"m_CmdNext"));
}

// --- The activity timer

class ActivityTimer : public WindowButtons {};

TEST_F(ActivityTimer, FalseBeforeTheFirstStartHoweverLongItWaits) {
  // The timer is never started before the first pen-up, so no amount of waiting sets the flag.
  Form()->Advance(10000);
  EXPECT_FALSE(window->ActivelySigningTimerExpired());
  EXPECT_FALSE(Form()->TimerEnabled(SignCaptureForm::kActivelySigningTimer));
}

// First pen-up at 0 ms, second at 200: each restarts the 300 ms count, so the flag stays false at
// 499 and turns true at 500; the timer then turns itself off and ticks no more, and a later pen-up
// clears the flag.
TEST_F(ActivityTimer, TwoPenUpsApartTurnTheFlagTrue300MsAfterTheSecond) {
  pad->RaisePenUp();
  Form()->Advance(200);
  pad->RaisePenUp();
  Form()->Advance(299);
  EXPECT_FALSE(window->ActivelySigningTimerExpired());
  Form()->Advance(1);
  EXPECT_TRUE(window->ActivelySigningTimerExpired());
  EXPECT_FALSE(Form()->TimerEnabled(SignCaptureForm::kActivelySigningTimer));
  Form()->Advance(5000);
  EXPECT_TRUE(window->ActivelySigningTimerExpired());
  // Off, on per pen-up; off once when it fired: one tick.
  EXPECT_EQ(Form()->Records(), (std::vector<std::string>{
                                   "ActivelySigningTimer.Enabled=False", "ActivelySigningTimer.Enabled=True",
                                   "ActivelySigningTimer.Enabled=False", "ActivelySigningTimer.Enabled=True",
                                   "ActivelySigningTimer.Enabled=False"}));
  pad->RaisePenUp();
  EXPECT_FALSE(window->ActivelySigningTimerExpired());
}

TEST_F(ActivityTimer, AReloadedWindowStartsFalse) {
  pad->RaisePenUp();
  Form()->Advance(300);
  ASSERT_TRUE(window->ActivelySigningTimerExpired());
  // Unload then Load resets the flag to false.
  window->Unload();
  window->Load();
  EXPECT_FALSE(window->ActivelySigningTimerExpired());
}

TEST_F(ActivityTimer, ATimerThatWillNotStopIsReportedInAPlainBoxWithoutSeparator) {
  pad->RaisePenUp();
  log_mark = LogLines().size();
  // Refusing to set Enabled makes the tick's own switch-off fail with 380; the flag is still set,
  // the report is a plain box with no separator after statement 0, and nothing is logged.
  Form()->refuse = {"ActivelySigningTimer.Enabled"};
  Form()->Advance(300);
  EXPECT_TRUE(window->ActivelySigningTimerExpired());
  ASSERT_EQ(fake.boxes.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kPlain);
  EXPECT_EQ(fake.boxes.boxes[0].text,
            u"ERROR #380 SignCaptureForm:ActivelySigningTimer_Timer:0Invalid property value");
  EXPECT_TRUE(NewLogMessages().empty());
}

// --- Handlers that unload or drop the window

class WindowReentry : public WindowButtons {};

TEST_F(WindowReentry, AHandlerUnloadsTheWindowInsideAccept) {
  globals.g_AcceptClose = true;
  // Unloading inside AcceptClicked still lets UserClosingDisplay follow without a box; afterwards
  // SetTopmost reports 91, Show throws and pen events raise nothing.
  events->During("AcceptClicked", [this] { window->Unload(); });
  ASSERT_TRUE(Click(u"m_CmdAccept"));
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_EQ(events->events,
            (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked", "UserClosingDisplay"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // The window is gone: a call on it answers 91.
  window->SetTopmost(true);
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{u"ERROR #91 SignCaptureForm:SetTopmost:20  Object variable or "
                                 u"With block variable not set"}));
  EXPECT_THROW(window->Show(), AutomationError);
  // Its pen events reach nothing.
  pad->RaisePenUp();
  EXPECT_EQ(events->events.size(), 3u);
}

TEST_F(WindowReentry, AHandlerDropsTheLastReferenceInsideAccept) {
  globals.g_AcceptClose = true;
  // A weak pointer watches the window so the test can see it destroyed while the click is still on
  // the stack.
  std::weak_ptr<SignCaptureForm> watch = window;
  events->During("AcceptClicked", [this] {
    window->Unload();
    window.reset();
  });
  ASSERT_TRUE(Click(u"m_CmdAccept"));
  // The click returned true and the last event was raised even though the window was gone.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(events->events.back(), "UserClosingDisplay");
  EXPECT_EQ(Form(), nullptr);  // the form went with the window
}

TEST_F(WindowReentry, AHandlerDropsTheWindowWithoutUnloadingItInsideClear) {
  std::weak_ptr<SignCaptureForm> watch = window;
  // Dropping the window without Unload inside the first event still lets ClearClicked follow
  // before the window is destroyed.
  events->During("UpdateSignCaptureFormState", [this] { window.reset(); });
  ASSERT_TRUE(Click(u"m_CmdClear"));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "ClearClicked"}));
}

TEST_F(WindowReentry, AHandlerUnloadsTheWindowWhileTheSignerClosesIt) {
  // An Unload made by a handler during the signer's close marks the window as unloaded by the
  // program, so Show throws instead of reloading.
  events->During("UserClosingDisplay", [this] { window->Unload(); });
  Form()->CloseBox();
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_EQ(events->events, std::vector<std::string>{"UserClosingDisplay"});
  // Unloaded by the program inside the close: not reloaded by a later use.
  EXPECT_THROW(window->Show(), AutomationError);
}

TEST_F(WindowReentry, AWindowTheSignerClosedIsLoadedAgainWithItsPlacement) {
  // Left is set before closing so the reload can be checked to keep the placement.
  Form()->SetLeft(3000);
  Form()->CloseBox();
  ASSERT_FALSE(window->IsLoaded());
  const std::size_t log_before = LogLines().size();
  // A window the signer closed is loaded again by its next use; the first new log line is the
  // Form_Load entry, and clicks work again.
  window->SetTopmost(true);
  ASSERT_TRUE(window->IsLoaded());
  EXPECT_EQ(Form()->Left(), 3000);
  EXPECT_EQ(Form()->Records().back(), "SetTopmost(True,3)");
  const auto lines = LogLines();
  ASSERT_GT(lines.size(), log_before);
  EXPECT_NE(lines[log_before].find(">Form_Load "), std::string::npos);
  ASSERT_TRUE(Click(u"m_CmdNext"));
  EXPECT_EQ(events->events.back(), "NextClicked");
}

}  // namespace
}  // namespace plumeta
