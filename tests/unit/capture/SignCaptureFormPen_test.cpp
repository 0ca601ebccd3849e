// The window's pen events: pressing LCD buttons at pen-down, their actions at
// pen-up, the second pen-up run by PenUpTimer and the error paths.

#include <algorithm>
#include <map>
#include <set>

#include "CaptureFixture.h"
#include "capture/LcdButton.h"

namespace plumeta {
namespace {

using Strings = std::vector<std::string>;

// LCD buttons that behave: a button is pressed while the pad reports its hot
// spot touched when asked, and stays so until it is released.
class TouchButtons : public SignCaptureForm::PenButtonAccess {
 public:
  TouchButtons(fakes::FakePadControl& pad, const SignCaptureForm& window) : pad_(pad) {
    ids_[window.m_BtnClear.get()] = {0, "CLR"};
    ids_[window.m_BtnOk.get()] = {1, "OK "};
    ids_[window.m_BtnPrev.get()] = {2, "<-"};
    ids_[window.m_BtnNext.get()] = {3, "->"};
  }

  bool CheckIfPressed(LcdButton& b) override {
    pressed_[&b] = pad_.KeyPadQueryHotSpot(ids_.at(&b).first) > 0;
    return pressed_[&b];
  }
  bool Pressed(LcdButton& b) override { return pressed_[&b]; }
  void SetPressed(LcdButton& b, bool v) override {
    releases.push_back(ids_.at(&b).second + (v ? ".Pressed=True" : ".Pressed=False"));
    pressed_[&b] = v;
  }

  // Every Pressed change the window made, in order.
  Strings releases;

 private:
  fakes::FakePadControl& pad_;
  std::map<const LcdButton*, std::pair<std::int32_t, std::string>> ids_;
  std::map<const LcdButton*, bool> pressed_;
};

class PenEvents : public CaptureFixture {
 protected:
  void SetUp() override {
    LoadWindow();
    window->m_BtnClear = std::make_shared<LcdButton>(globals);
    window->m_BtnOk = std::make_shared<LcdButton>(globals);
    window->m_BtnPrev = std::make_shared<LcdButton>(globals);
    window->m_BtnNext = std::make_shared<LcdButton>(globals);
    buttons = std::make_shared<TouchButtons>(*pad, *window);
    window->SetPenButtonAccess(buttons);
    pad->SetLcdInkMode(2);
    Form()->SetProperty(SignCaptureForm::kPenUpTimer, u"Enabled", false);
    Forget();
  }

  // Forgets the pad calls, form records, events and log lines so far.
  void Forget() {
    pad->ClearCalls();
    Form()->ClearRecords();
    events->events.clear();
    buttons->releases.clear();
    log_mark = LogLines().size();
  }

  // The form's records of one control.
  Strings RecordsOf(const std::string& control) const {
    Strings out;
    for (const auto& r : Form()->Records()) {
      if (r.rfind(control + ".", 0) == 0) out.push_back(r);
    }
    return out;
  }

  // The pen touches the hot spots, then goes down.
  void PenDownOn(std::set<std::int32_t> hot_spots) {
    pad->touched_hot_spots = std::move(hot_spots);
    pad->RaisePenDown();
    pad->touched_hot_spots.clear();
  }

  // The window is on a page of a paged annotation with `count` text pages.
  void OnPage(std::int16_t page, std::int16_t count) {
    window->m_MultiPage = true;
    window->m_PageCount = count;
    window->m_Page = page;
  }

  std::shared_ptr<TouchButtons> buttons;
};

// A tap on "OK ": pressed at pen-down, accepted at pen-up, and the pen-up handler
// runs once more 600 ms after the pen-down.
TEST_F(PenEvents, TapOnAnLcdButtonRunsThePenUpHandlerTwice) {
  globals.g_LcdClear = true;
  PenDownOn({1});
  EXPECT_EQ(pad->Calls(), (Strings{"KeyPadQueryHotSpot(0)", "KeyPadQueryHotSpot(1)", "KeyPadQueryHotSpot(2)",
                                   "KeyPadQueryHotSpot(3)", "#109(1)"}));
  EXPECT_EQ(RecordsOf("PenUpTimer"), (Strings{"PenUpTimer.Interval=600", "PenUpTimer.Enabled=True"}));
  EXPECT_EQ(NewLogMessages(), (Strings{"PEN_DOWN LcdClear=False"}));
  EXPECT_FALSE(globals.g_LcdClear);
  EXPECT_TRUE(events->events.empty());

  Form()->Advance(100);
  Forget();
  window->m_ActivelySigningTimerExpired = true;
  pad->RaisePenUp();
  EXPECT_EQ(pad->Calls(), (Strings{"#109(1)", "SetPenEventMask(3)"}));
  // The Accept action depends on both the Accept button and the ink mode, both read.
  EXPECT_NE(std::find(pad->AllCalls().begin(), pad->AllCalls().end(), "LcdInkMode?"), pad->AllCalls().end());
  EXPECT_EQ(buttons->releases, (Strings{"OK .Pressed=False"}));
  EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState"}));
  EXPECT_EQ(RecordsOf("ActivelySigningTimer"),
            (Strings{"ActivelySigningTimer.Enabled=False", "ActivelySigningTimer.Enabled=True"}));
  EXPECT_TRUE(RecordsOf("PenUpTimer").empty()) << "the real pen-up leaves PenUpTimer alone";
  EXPECT_FALSE(window->m_ActivelySigningTimerExpired);
  EXPECT_EQ(NewLogMessages(), (Strings{"PEN_UP"}));

  // 600 ms after the pen-down, not earlier.
  Forget();
  Form()->Advance(499);
  EXPECT_TRUE(RecordsOf("PenUpTimer").empty());
  Form()->Advance(1);
  EXPECT_EQ(RecordsOf("PenUpTimer"), (Strings{"PenUpTimer.Enabled=False"}));
  EXPECT_FALSE(Form()->TimerEnabled(SignCaptureForm::kPenUpTimer));
  EXPECT_EQ(NewLogMessages(), (Strings{"PEN_UP"}));
  EXPECT_EQ(pad->Calls(), (Strings{"#109(1)", "SetPenEventMask(3)"}));
  EXPECT_TRUE(buttons->releases.empty()) << "no button is pressed any more";
  EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState"}));
  EXPECT_EQ(RecordsOf("ActivelySigningTimer"),
            (Strings{"ActivelySigningTimer.Enabled=False", "ActivelySigningTimer.Enabled=True"}));

  // The timer ran once; nothing more follows.
  Forget();
  Form()->Advance(5000);
  EXPECT_TRUE(RecordsOf("PenUpTimer").empty());
  EXPECT_TRUE(NewLogMessages().empty());
}

// Held longer than 600 ms: the timer's run carries out the action while the
// pen is still down, and the real pen-up only reports.
TEST_F(PenEvents, AButtonHeldLongerThanTheTimerActsAtTheTimersRun) {
  OnPage(0, 2);
  PenDownOn({3});
  Forget();
  Form()->Advance(600);
  EXPECT_EQ(window->m_Page, 1);
  EXPECT_EQ(buttons->releases, (Strings{"->.Pressed=False"}));
  Forget();
  pad->RaisePenUp();
  EXPECT_EQ(window->m_Page, 1);
  EXPECT_TRUE(buttons->releases.empty());
  EXPECT_EQ(NewLogMessages(), (Strings{"PEN_UP"}));
  EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState"}));
}

// What a pen-down asks, by ink mode and by which window buttons are enabled.
TEST_F(PenEvents, PenDownAsksOnlyTheButtonsItMay) {
  const struct Case {
    const char* name;
    std::int32_t ink_mode;
    bool clear_enabled;
    bool accept_enabled;
    std::set<std::int32_t> touched;
    Strings queries;  // the pad calls before #109(1)
    bool timer;
    const char* log;
  } cases[] = {
      // Before a final clear, or on a pad without LCD: no button is asked and the flag stays.
      {"ink mode 1", 1, true, true, {1}, {}, false, "PEN_DOWN LcdClear=True"},
      {"ink mode 0", 0, true, true, {0}, {}, false, "PEN_DOWN LcdClear=True"},
      // In the signing area: every button asked, none pressed.
      {"signing area",
       2,
       true,
       true,
       {},
       {"KeyPadQueryHotSpot(0)", "KeyPadQueryHotSpot(1)", "KeyPadQueryHotSpot(2)", "KeyPadQueryHotSpot(3)"},
       false,
       "PEN_DOWN LcdClear=False"},
      // "CLR" is not asked while Clear is disabled, "OK " not while Accept is.
      {"Clear disabled",
       2,
       false,
       true,
       {0},
       {"KeyPadQueryHotSpot(1)", "KeyPadQueryHotSpot(2)", "KeyPadQueryHotSpot(3)"},
       false,
       "PEN_DOWN LcdClear=False"},
      {"Accept disabled",
       2,
       true,
       false,
       {1},
       {"KeyPadQueryHotSpot(0)", "KeyPadQueryHotSpot(2)", "KeyPadQueryHotSpot(3)"},
       false,
       "PEN_DOWN LcdClear=False"},
      {"CLR",
       2,
       true,
       true,
       {0},
       {"KeyPadQueryHotSpot(0)", "KeyPadQueryHotSpot(1)", "KeyPadQueryHotSpot(2)", "KeyPadQueryHotSpot(3)"},
       true,
       "PEN_DOWN LcdClear=False"},
      {"<-",
       2,
       false,
       false,
       {2},
       {"KeyPadQueryHotSpot(2)", "KeyPadQueryHotSpot(3)"},
       true,
       "PEN_DOWN LcdClear=False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    globals.g_LcdClear = true;
    pad->SetLcdInkMode(c.ink_mode);
    window->m_CmdClear.SetEnabled(c.clear_enabled);
    window->m_CmdAccept.SetEnabled(c.accept_enabled);
    Forget();
    PenDownOn(c.touched);
    Strings expected = c.queries;
    expected.push_back("#109(1)");
    EXPECT_EQ(pad->Calls(), expected);
    EXPECT_EQ(Form()->TimerEnabled(SignCaptureForm::kPenUpTimer), c.timer);
    EXPECT_EQ(RecordsOf("PenUpTimer").size(), c.timer ? 2u : 0u);
    EXPECT_EQ(NewLogMessages(), (Strings{c.log}));
    // A button that was not pressed does nothing at pen-up.
    Forget();
    pad->RaisePenUp();
    EXPECT_EQ(buttons->releases.size(), c.timer ? 1u : 0u);
    EXPECT_EQ(pad->Calls(), (Strings{"#109(1)", "SetPenEventMask(3)"}));
  }
}

// A further pressing pen-down while the timer runs sets it to 600 ms again.
TEST_F(PenEvents, APressingPenDownRestartsTheTimer) {
  PenDownOn({1});
  Form()->Advance(400);
  PenDownOn({1});
  Forget();
  Form()->Advance(599);
  EXPECT_TRUE(NewLogMessages().empty());
  Form()->Advance(1);
  EXPECT_EQ(NewLogMessages(), (Strings{"PEN_UP"}));
}

// Each button on each kind of page: the page it leads to and its release.
TEST_F(PenEvents, EachButtonOnEachKindOfPage) {
  const struct Case {
    const char* name;
    std::int32_t hot_spot;
    bool multi_page;
    std::int16_t page;
    std::int16_t page_after;
    const char* release;
  } cases[] = {
      {"CLR, single page", 0, false, 0, 0, "CLR.Pressed=False"},
      {"CLR, signing page of a paged text", 0, true, 2, 2, "CLR.Pressed=False"},
      {"OK , single page", 1, false, 0, 0, "OK .Pressed=False"},
      {"OK , signing page", 1, true, 2, 2, "OK .Pressed=False"},
      {"<- on the signing page", 2, true, 2, 1, "<-.Pressed=False"},
      {"<- on a text page", 2, true, 1, 0, "<-.Pressed=False"},
      {"-> on the first text page", 3, true, 0, 1, "->.Pressed=False"},
      {"-> on the last text page", 3, true, 1, 2, "->.Pressed=False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    window->m_MultiPage = c.multi_page;
    window->m_PageCount = c.multi_page ? 2 : 1;
    window->m_Page = c.page;
    PenDownOn({c.hot_spot});
    Forget();
    pad->RaisePenUp();
    EXPECT_EQ(window->m_Page, c.page_after);
    EXPECT_EQ(buttons->releases, (Strings{c.release}));
    EXPECT_EQ(pad->Calls(), (Strings{"#109(1)", "SetPenEventMask(3)"}));
    EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState"}));
    EXPECT_EQ(NewLogMessages(), (Strings{"PEN_UP"}));
  }
}

// Several buttons pressed at once act in the order CLR, OK, <-, ->.
TEST_F(PenEvents, SeveralPressedButtonsActInOrder) {
  OnPage(1, 2);
  PenDownOn({0, 1, 2, 3});
  Forget();
  pad->RaisePenUp();
  EXPECT_EQ(buttons->releases,
            (Strings{"CLR.Pressed=False", "OK .Pressed=False", "<-.Pressed=False", "->.Pressed=False"}));
  EXPECT_EQ(window->m_Page, 1);
}

// Failures: the handler reports (PenDown with two blanks, the pen-up with one),
// raises ErrorNotification and ends; the steps after the failure are skipped.
struct PenFailure {
  const char* name;
  const char* failing;  // the pad member that fails with error 5
  bool pen_down;
  std::string text;
  Strings log;
  Strings calls;  // the pad calls made, the failing one included
  Strings events = {"ErrorNotification"};
};

class PenFailures : public PenEvents, public ::testing::WithParamInterface<PenFailure> {};

TEST_P(PenFailures, ReportRaiseErrorNotificationAndEnd) {
  const PenFailure& c = GetParam();
  pad->Fail(c.failing, err::kInvalidProcedureCall);
  if (c.pen_down) {
    pad->RaisePenDown();
  } else {
    pad->RaisePenUp();
  }
  ASSERT_EQ(fake.boxes.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kWarning);
  EXPECT_EQ(ToUtf8(fake.boxes.boxes[0].text), c.text);
  // ErrBox logs the text under an empty source name.
  EXPECT_EQ(NewLogMessages(), c.log);
  EXPECT_EQ(events->events, c.events);
  // No event mask, no timer restart.
  EXPECT_EQ(pad->Calls(), c.calls);
  EXPECT_TRUE(Form()->Records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PenEvents, PenFailures,
    ::testing::Values(
        PenFailure{"PenDownAt250",
                   "#109",
                   true,
                   "ERROR #5 SignCaptureForm:PenDown:250  Invalid procedure call or argument",
                   {"ERROR #5 SignCaptureForm:PenDown:250  Invalid procedure call or argument"},
                   {"KeyPadQueryHotSpot(0)", "KeyPadQueryHotSpot(1)", "KeyPadQueryHotSpot(2)",
                    "KeyPadQueryHotSpot(3)", "#109(1)"}},
        PenFailure{"PenDownAt20",
                   "LcdInkMode",
                   true,
                   "ERROR #5 SignCaptureForm:PenDown:20  Invalid procedure call or argument",
                   {"ERROR #5 SignCaptureForm:PenDown:20  Invalid procedure call or argument"},
                   {}},
        PenFailure{
            "PenUpAt410",
            "#109",
            false,
            "ERROR #5 SignCaptureForm:Scrivex1_PenUp:410 Invalid procedure call or argument",
            {"PEN_UP", "ERROR #5 SignCaptureForm:Scrivex1_PenUp:410 Invalid procedure call or argument"},
            {"#109(1)"}},
        PenFailure{
            "PenUpAt430",
            "SetPenEventMask",
            false,
            "ERROR #5 SignCaptureForm:Scrivex1_PenUp:430 Invalid procedure call or argument",
            {"PEN_UP", "ERROR #5 SignCaptureForm:Scrivex1_PenUp:430 Invalid procedure call or argument"},
            {"#109(1)", "SetPenEventMask(3)"},
            {"UpdateSignCaptureFormState", "ErrorNotification"}}),
    [](const ::testing::TestParamInfo<PenFailure>& info) { return std::string(info.param.name); });

// Paging past the 16-bit range is the overflow error; the button stays pressed.
TEST_F(PenEvents, PagingBeyondSixteenBitsIsAnOverflow) {
  const struct Case {
    std::int32_t hot_spot;
    std::int16_t page;
    const char* text;
  } cases[] = {
      {3, 32767, "ERROR #6 SignCaptureForm:Scrivex1_PenUp:360 Overflow"},
      {2, -32768, "ERROR #6 SignCaptureForm:Scrivex1_PenUp:290 Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    fake.boxes.boxes.clear();
    OnPage(c.page, 1);
    PenDownOn({c.hot_spot});
    Forget();
    pad->RaisePenUp();
    ASSERT_EQ(fake.boxes.boxes.size(), 1u);
    EXPECT_EQ(ToUtf8(fake.boxes.boxes[0].text), c.text);
    EXPECT_EQ(window->m_Page, c.page);
    EXPECT_TRUE(buttons->releases.empty());
    EXPECT_EQ(events->events, (Strings{"ErrorNotification"}));
    EXPECT_TRUE(pad->Calls().empty());
  }
}

TEST_F(PenEvents, TheTimersHandlerReportsAndStillRunsThePenUp) {
  Form()->refuse.push_back("PenUpTimer.Enabled");
  window->PenUpTimer_Timer();
  ASSERT_EQ(fake.boxes.boxes.size(), 1u);
  EXPECT_EQ(ToUtf8(fake.boxes.boxes[0].text),
            "ERROR #380 SignCaptureForm:PenUpTimer_Timer:10 Invalid property value");
  EXPECT_EQ(NewLogMessages(),
            (Strings{"ERROR #380 SignCaptureForm:PenUpTimer_Timer:10 Invalid property value", "PEN_UP"}));
  EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState"}));
}

// A window without its buttons reports the missing object at the first button it reads.
TEST_F(PenEvents, AMissingButtonIsError91) {
  window->m_BtnOk.reset();
  window->SetPenButtonAccess(nullptr);
  pad->RaisePenUp();
  ASSERT_EQ(fake.boxes.boxes.size(), 1u);
  EXPECT_EQ(ToUtf8(fake.boxes.boxes[0].text),
            "ERROR #91 SignCaptureForm:Scrivex1_PenUp:130 Object variable or With block variable not set");
  EXPECT_EQ(events->events, (Strings{"ErrorNotification"}));
}

// The owner unloads the window from inside the Accept action (a host that ends
// everything in its NewDataNotification): the pen-up ends with the action,
// quietly, and arms neither the pad's pen events nor the activity timer.
TEST_F(PenEvents, APenUpWhoseActionUnloadsTheWindowEndsThere) {
  std::shared_ptr<SignCaptureForm> owner = window;
  events->During("AcceptClicked", [&] {
    owner->Unload();
    owner.reset();
    window.reset();
  });
  Form()->SetProperty(u"m_CmdAccept", u"Enabled", true);
  const std::weak_ptr<SignCaptureForm> watch = owner;
  PenDownOn({1});
  Forget();
  pad->RaisePenUp();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState", "AcceptClicked"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  for (const auto& call : pad->Calls()) {
    EXPECT_NE(call, "SetPenEventMask(3)");
    EXPECT_NE(call, "#109(1)");
  }
  EXPECT_EQ(buttons->releases, (Strings{"OK .Pressed=False"}));
}

}  // namespace
}  // namespace plumeta
