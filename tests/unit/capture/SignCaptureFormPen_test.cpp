// The window's pen events on its real LCD buttons: pressing them at pen-down,
// their actions at pen-up on each kind of page, the second pen-up run by
// PenUpTimer, the error paths, and a window that its own pen-up unloads.

#include <initializer_list>

#include "LcdFixture.h"

namespace plumeta {
namespace {

// One LCD button as InitLcdBtnDims lays it out on a 240 x 64 LCD: font 12,
// and the recording pad measures 8 pixels a character and 12 pixels high.
struct Button {
  int id;
  const char* text;
  const char* font;
  int left, top, width, height;
};
constexpr Button kClr{0, "CLR", "Arial", 0, 31, 26, 14};
constexpr Button kOk{1, "OK ", "Arial", 0, 49, 26, 14};
constexpr Button kPrev{2, "<-", "Courier New", 0, 0, 18, 14};
constexpr Button kNext{3, "->", "Courier New", 0, 18, 18, 14};

// Six lines: two text pages of five lines and one, then the signing page.
constexpr const char16_t* kPagedText = u"L1\nL2\nL3\nL4\nL5\nL6";
// One line: a single page.
constexpr const char16_t* kSinglePageText = u"Sign below";

Strings Join(std::initializer_list<Strings> parts) {
  Strings out;
  for (const Strings& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::string Flag(bool clear) { return clear ? "True" : "False"; }

std::string Numbers(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

// --- What the window's procedures leave in the trace.

// LCDRefresh reaching the pad; `clear` is the flag afterwards.
Strings Refresh(int mode, int x, int y, int w, int h, bool clear = false) {
  return {"log: >>LCDRefresh(Mode=" + std::to_string(mode) + " X=" + std::to_string(x) +
              " Y=" + std::to_string(y) + " XSize=" + std::to_string(w) + " YSize=" + std::to_string(h) + ")",
          "pad: #105(" + Numbers({mode, x, y, w, h}) + ")", "log:   <<LCDRefresh LcdClear=" + Flag(clear)};
}

// LCDWriteString in mode 3; `clear` is the flag afterwards.
Strings Write(int dest, int x, int y, int w, int h, const std::string& text, bool clear = false) {
  return {"log: >>LCDWriteString(Dest=" + std::to_string(dest) + " Mode=3 X=" + std::to_string(x) +
              " Y=" + std::to_string(y) + " XSize=" + std::to_string(w) + " YSize=" + std::to_string(h) +
              " Text=" + text,
          "pad: #103(" + Numbers({dest, 3, x, y, w, h, 0}) + ",\"" + text + "\")",
          "log:   <<LCDWriteString LcdClear=" + Flag(clear)};
}

// ClearLCD of an LCD that is not clear: the whole display, then the hot spots.
Strings ClearWholeLcd() { return Join({Refresh(0, 0, 0, 240, 64, true), {"pad: KeyPadClearHotSpotList()"}}); }

Strings PressedLook(const Button& b) { return Refresh(1, b.left, b.top + 2, b.width, b.height - 4); }
Strings NormalLook(const Button& b) { return Refresh(2, b.left, b.top, b.width, b.height); }

std::string Font(const Button& b) { return "pad: LCDSetFont(12,0,0,0,0,0,\"" + std::string(b.font) + "\")"; }
std::string HotSpot(const Button& b) {
  return "pad: KeyPadAddHotSpot(" + Numbers({b.id, 1, b.left, b.top, b.width, b.height}) + ")";
}
std::string Query(const Button& b) { return "pad: KeyPadQueryHotSpot(" + std::to_string(b.id) + ")"; }

// Show of a button never shown since it was laid out: its image is drawn into
// background memory first. `clear` is the flag before.
Strings ShowDrawn(const Button& b, bool clear = false) {
  const int l = b.left, t = b.top, w = b.width, h = b.height;
  return Join({{Font(b), "pad: LCDWriteFile(" + Numbers({1, 0, l, t, w, h, 0}) + ",\"\")",
                "pad: LCDWriteFile(" + Numbers({1, 1, l, t + 2, w, h - 4, 0}) + ",\"\")",
                "pad: LCDWriteFile(" + Numbers({1, 1, l, t, w, h, 0}) + ",\"\")"},
               Write(1, l + 1, t + 1, w, h, b.text, clear),
               {HotSpot(b)},
               Refresh(3, l, t, w, h)});
}
// Show of a button whose image is in background memory.
Strings ShowAgain(const Button& b) {
  return Join({{Font(b), HotSpot(b)}, Refresh(3, b.left, b.top, b.width, b.height)});
}
// Hide of a button that is not shown while no button is in the table: the hot spots are reloaded, none added.
const Strings kHideUnshown{"pad: KeyPadClearHotSpotList()"};

// A pressing pen-down switches PenUpTimer on with 600 ms.
const Strings kPenUpTimerOn{"form: PenUpTimer.Interval=600", "form: PenUpTimer.Enabled=True"};
const Strings kPenDownEnd{"pad: #109(1)", "log: PEN_DOWN LcdClear=False"};
// Every completed pen-up ends with these.
const Strings kPenUpEnd{"pad: #109(1)", "event: UpdateSignCaptureFormState", "pad: SetPenEventMask(3)",
                        "form: ActivelySigningTimer.Enabled=False",
                        "form: ActivelySigningTimer.Enabled=True"};
const Strings kPenUpOnly = Join({{"log: PEN_UP"}, kPenUpEnd});

const Strings kDisableSigning{"pad: SetLcdInkArea(0,0,1,1)", "pad: SetSigningArea(1,0,0,1,1)"};
// ShowLCDXLine with the sign line off.
const Strings kOpenSigning{"pad: SetLcdInkArea(34,0,206,64)", "pad: SetSigningArea(1,34,0,206,64)",
                           "pad: LcdInkMode=2"};
// The key state reset of the Clear action and of ClearSigLocal.
const Strings kInkAndKeyReset{"pad: ClearTablet()", "form: Refresh", "pad: KeyString=\"7E3A91C4B58D26F1\"",
                              "pad: EncryptionMode=0"};
// ClearSigLocal with the tablet open.
const Strings kClearSigLocal =
    Join({kInkAndKeyReset,
          ClearWholeLcd(),
          {"event: NewDataNotification", "pad: TabletState=1", "pad: Visible=True"}});
// The window's Clear action with the tablet open.
const Strings kClearAction =
    Join({{"form: m_FingerprintImage.Picture=Nothing", "form: m_FingerprintImage.Visible=False",
           "pad: Visible=True", "form: m_CmdFingerprint.Enabled=True", "event: UpdateSignCaptureFormState"},
          kInkAndKeyReset,
          ClearWholeLcd(),
          {"event: ClearClicked"}});
const Strings kAcceptAction{"event: UpdateSignCaptureFormState", "event: AcceptClicked"};

// ShowAnnotation of a text page: ink mode, font and its lines, one line step (11) apart.
Strings TextPage(int first_line, int lines) {
  Strings out{"pad: LcdInkMode=2", "pad: LCDSetFont(12,0,0,0,0,0,\"Arial\")"};
  for (int k = 0; k < lines; ++k) {
    const Strings w = Write(0, 34, 11 * k, 0, 0, "L" + std::to_string(first_line + k + 1));
    out.insert(out.end(), w.begin(), w.end());
  }
  return out;
}

// A capture window on a pad with a 240 x 64 LCD: the LCD buttons on, the sign
// line off, the tablet open, the annotation font 12, Clear and Accept enabled.
class PenEvents : public LcdFixture {
 protected:
  void SetUp() override {
    LcdFixture::SetUp();
    globals.g_LcdSigLine = false;
    std::int32_t font = 12;
    window->SetAnnotationFontHeight(font);
    pad->SetTabletState(1);
    InitButtons(240, 64);
    Form()->SetProperty(SignCaptureForm::kPenUpTimer, u"Enabled", false);
    Forget();
  }

  // Lays the text out and shows one of its pages as the device class and the
  // pen-up do: its buttons, then its text. Forgets what that recorded.
  void ShowPage(const String& text, std::int16_t page) {
    window->SetAnnotation(text);
    window->m_Page = page;
    window->ShowButtons();
    window->ShowAnnotation();
    ASSERT_TRUE(fake.boxes.boxes.empty()) << BoxTexts()[0];
    Forget();
  }

  // The pen touches the hot spots, then goes down.
  void PenDownOn(std::set<std::int32_t> hot_spots) {
    pad->touched_hot_spots = std::move(hot_spots);
    pad->RaisePenDown();
    pad->touched_hot_spots.clear();
  }
};

// A tap on "OK ": pressed at pen-down, accepted at pen-up, and the pen-up
// handler runs once more 600 ms after the pen-down.
TEST_F(PenEvents, TapOnAnLcdButtonRunsThePenUpHandlerTwice) {
  ShowPage(kSinglePageText, 0);
  globals.g_LcdClear = true;
  StartTrace();
  PenDownOn({kOk.id});
  EXPECT_EQ(TakeTrace(), Join({{Query(kClr), Query(kOk)}, PressedLook(kOk), kPenUpTimerOn, kPenDownEnd}));
  EXPECT_FALSE(globals.g_LcdClear);

  Form()->Advance(100);
  window->m_ActivelySigningTimerExpired = true;
  pad->RaisePenUp();
  EXPECT_EQ(TakeTrace(), Join({{"log: PEN_UP"}, kAcceptAction, NormalLook(kOk), kPenUpEnd}))
      << "the real pen-up leaves PenUpTimer alone";
  // The Accept action depends on both the Accept button and the ink mode, both read.
  EXPECT_NE(std::find(pad->AllCalls().begin(), pad->AllCalls().end(), "LcdInkMode?"), pad->AllCalls().end());
  EXPECT_FALSE(window->m_ActivelySigningTimerExpired);

  // 600 ms after the pen-down, not earlier; the activity timer expires between.
  Form()->Advance(499);
  EXPECT_EQ(TakeTrace(), (Strings{"form: ActivelySigningTimer.Enabled=False"}));
  EXPECT_TRUE(window->m_ActivelySigningTimerExpired);
  Form()->Advance(1);
  EXPECT_EQ(TakeTrace(), Join({{"form: PenUpTimer.Enabled=False"}, kPenUpOnly}))
      << "no button is pressed any more";
  EXPECT_FALSE(Form()->TimerEnabled(SignCaptureForm::kPenUpTimer));
  EXPECT_FALSE(window->m_ActivelySigningTimerExpired);

  // The timer ran once; only the activity timer expires again, 300 ms later.
  Form()->Advance(5000);
  EXPECT_EQ(TakeTrace(), (Strings{"form: ActivelySigningTimer.Enabled=False"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// Held longer than 600 ms: the timer's run carries out the action while the
// pen is still down, and the real pen-up only reports.
TEST_F(PenEvents, AButtonHeldLongerThanTheTimerActsAtTheTimersRun) {
  ShowPage(kPagedText, 0);
  PenDownOn({kNext.id});
  Form()->Advance(600);
  EXPECT_EQ(window->m_Page, 1);
  EXPECT_FALSE(window->m_BtnNext->Pressed());
  StartTrace();
  pad->RaisePenUp();
  EXPECT_EQ(window->m_Page, 1);
  EXPECT_EQ(TakeTrace(), kPenUpOnly);
}

// The host, called back from an LCD button's action, may take longer than the
// pen-up timer, or the pen may lift meanwhile: the pen-up that runs inside the
// action finds that button not pressed, so the action runs once, as after any tap.
TEST_F(PenEvents, APenUpInsideAButtonsActionDoesNotRunItAgain) {
  struct Case {
    const char* what;
    bool timer;  // the pen-up timer ticks inside the action, else the pen lifts
  };
  for (const Case& c : {Case{"timer", true}, Case{"real pen-up", false}}) {
    SCOPED_TRACE(c.what);
    ShowPage(kSinglePageText, 0);
    events->events.clear();
    int nested_runs = 0;
    events->During("AcceptClicked", [&] {
      ++nested_runs;
      if (nested_runs > 1) return;
      if (c.timer) {
        Form()->Advance(600);
      } else {
        pad->RaisePenUp();
      }
    });
    PenDownOn({kOk.id});
    if (c.timer) {
      pad->RaisePenUp();
    } else {
      Form()->Advance(600);  // held: the timer's run acts, the pen lifts inside it
    }
    Form()->Advance(1000);
    EXPECT_EQ(nested_runs, 1);
    EXPECT_EQ(std::count(events->events.begin(), events->events.end(), "AcceptClicked"), 1);
    EXPECT_EQ(std::count(events->events.begin(), events->events.end(), "UpdateSignCaptureFormState"), 3)
        << "the Accept action's own, then both pen-up runs still report";
    EXPECT_FALSE(window->m_BtnOk->Pressed());
    EXPECT_TRUE(fake.boxes.boxes.empty());
    events->During("AcceptClicked", [] {});
  }
}

// What a pen-down asks, by ink mode and by which window buttons are enabled;
// all four buttons are shown.
TEST_F(PenEvents, PenDownAsksOnlyTheButtonsItMay) {
  const struct Case {
    const char* name;
    std::int32_t ink_mode;
    bool clear_enabled;
    bool accept_enabled;
    std::set<std::int32_t> touched;
    Strings trace;
    bool timer;  // PenUpTimer switched on
  } cases[] = {
      // Before a final clear, or on a pad without LCD: no button is asked and the flag stays.
      {"ink mode 1", 1, true, true, {1}, {"pad: #109(1)", "log: PEN_DOWN LcdClear=True"}, false},
      {"ink mode 0", 0, true, true, {0}, {"pad: #109(1)", "log: PEN_DOWN LcdClear=True"}, false},
      // In the signing area: every button asked, none pressed.
      {"signing area",
       2,
       true,
       true,
       {},
       Join({{Query(kClr), Query(kOk), Query(kPrev), Query(kNext)}, kPenDownEnd}),
       false},
      // "CLR" is not asked while Clear is disabled, "OK " not while Accept is.
      {"Clear disabled",
       2,
       false,
       true,
       {0},
       Join({{Query(kOk), Query(kPrev), Query(kNext)}, kPenDownEnd}),
       false},
      {"Accept disabled",
       2,
       true,
       false,
       {1},
       Join({{Query(kClr), Query(kPrev), Query(kNext)}, kPenDownEnd}),
       false},
      {"CLR",
       2,
       true,
       true,
       {0},
       Join({{Query(kClr)},
             PressedLook(kClr),
             kPenUpTimerOn,
             {Query(kOk), Query(kPrev), Query(kNext)},
             kPenDownEnd}),
       true},
      {"<-",
       2,
       false,
       false,
       {2},
       Join({{Query(kPrev)}, PressedLook(kPrev), kPenUpTimerOn, {Query(kNext)}, kPenDownEnd}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    window->LCDButtonShow(15);
    globals.g_LcdClear = true;
    pad->SetLcdInkMode(c.ink_mode);
    window->m_CmdClear.SetEnabled(c.clear_enabled);
    window->m_CmdAccept.SetEnabled(c.accept_enabled);
    Forget();
    StartTrace();
    PenDownOn(c.touched);
    EXPECT_EQ(TakeTrace(), c.trace);
    EXPECT_EQ(Form()->TimerEnabled(SignCaptureForm::kPenUpTimer), c.timer);
    // A button not pressed (also "CLR" touched while Clear is disabled) does nothing at pen-up.
    if (!c.timer) {
      pad->RaisePenUp();
      EXPECT_EQ(TakeTrace(), kPenUpOnly);
    }
  }
}

// A button whose window button is disabled is not asked, so it keeps the look it had.
TEST_F(PenEvents, AButtonNotAskedKeepsItsPressedLook) {
  ShowPage(kSinglePageText, 0);
  PenDownOn({kClr.id});
  ASSERT_TRUE(window->m_BtnClear->Pressed());
  window->m_CmdClear.SetEnabled(false);
  StartTrace();
  PenDownOn({});
  EXPECT_EQ(TakeTrace(), Join({{Query(kOk)}, kPenDownEnd}));
  EXPECT_TRUE(window->m_BtnClear->Pressed());
}

// A further pressing pen-down while the timer runs sets it to 600 ms again.
TEST_F(PenEvents, APressingPenDownRestartsTheTimer) {
  ShowPage(kSinglePageText, 0);
  PenDownOn({kOk.id});
  Form()->Advance(400);
  PenDownOn({kOk.id});
  Form()->Advance(599);
  StartTrace();
  Form()->Advance(1);
  EXPECT_EQ(TakeTrace().front(), "form: PenUpTimer.Enabled=False");
}

// Each button on each kind of page: the pen-down's and the pen-up's whole
// trace and the page the tap leads to. The page was shown as the device class
// shows it, so on it only its own buttons have been drawn before.
TEST_F(PenEvents, EachButtonOnEachKindOfPage) {
  const struct Case {
    const char* name;
    const char16_t* text;
    std::int16_t page;
    const Button* button;
    Strings pen_down;
    Strings pen_up;
    std::int16_t page_after;
  } cases[] = {
      {"CLR, single page: the window's Clear action", kSinglePageText, 0, &kClr,
       Join({{Query(kClr)}, PressedLook(kClr), kPenUpTimerOn, {Query(kOk)}, kPenDownEnd}),
       Join({{"log: PEN_UP"}, kClearAction, kPenUpEnd}), 0},
      {"CLR, signing page of a paged text: the signature only", kPagedText, 2, &kClr,
       Join({{Query(kClr)}, PressedLook(kClr), kPenUpTimerOn, {Query(kOk), Query(kPrev)}, kPenDownEnd}),
       Join({{"log: PEN_UP"},
             kClearSigLocal,
             {"pad: LcdInkMode=2"},
             kHideUnshown,
             ShowAgain(kClr),
             ShowAgain(kOk),
             ShowAgain(kPrev),
             kOpenSigning,
             kPenUpEnd}),
       2},
      {"OK , single page", kSinglePageText, 0, &kOk,
       Join({{Query(kClr), Query(kOk)}, PressedLook(kOk), kPenUpTimerOn, kPenDownEnd}),
       Join({{"log: PEN_UP"}, kAcceptAction, NormalLook(kOk), kPenUpEnd}), 0},
      {"OK , signing page", kPagedText, 2, &kOk,
       Join({{Query(kClr), Query(kOk)}, PressedLook(kOk), kPenUpTimerOn, {Query(kPrev)}, kPenDownEnd}),
       Join({{"log: PEN_UP"}, kAcceptAction, NormalLook(kOk), kPenUpEnd}), 2},
      {"<- on the signing page: the signature goes, then the last text page", kPagedText, 2, &kPrev,
       Join({{Query(kClr), Query(kOk), Query(kPrev)}, PressedLook(kPrev), kPenUpTimerOn, kPenDownEnd}),
       Join({{"log: PEN_UP"},
             kClearSigLocal,
             TextPage(5, 1),
             {"pad: LcdInkMode=2"},
             kHideUnshown,
             kHideUnshown,
             ShowAgain(kPrev),
             ShowDrawn(kNext),
             kDisableSigning,
             kPenUpEnd}),
       1},
      {"<- on a text page: the LCD is cleared, text before buttons", kPagedText, 1, &kPrev,
       Join({{Query(kPrev)}, PressedLook(kPrev), kPenUpTimerOn, {Query(kNext)}, kPenDownEnd}),
       Join({{"log: PEN_UP"},
             ClearWholeLcd(),
             TextPage(0, 5),
             {"pad: LcdInkMode=2"},
             kHideUnshown,
             kHideUnshown,
             kHideUnshown,
             ShowAgain(kNext),
             kDisableSigning,
             kPenUpEnd}),
       0},
      {"-> on the first text page: buttons before text", kPagedText, 0, &kNext,
       Join({{Query(kNext)}, PressedLook(kNext), kPenUpTimerOn, kPenDownEnd}),
       Join({{"log: PEN_UP"},
             ClearWholeLcd(),
             {"pad: LcdInkMode=2"},
             kHideUnshown,
             kHideUnshown,
             ShowDrawn(kPrev, true),
             ShowAgain(kNext),
             kDisableSigning,
             TextPage(5, 1),
             kPenUpEnd}),
       1},
      {"-> on the last text page: the signing page, no text", kPagedText, 1, &kNext,
       Join({{Query(kPrev), Query(kNext)}, PressedLook(kNext), kPenUpTimerOn, kPenDownEnd}),
       Join({{"log: PEN_UP"},
             ClearWholeLcd(),
             {"pad: LcdInkMode=2"},
             kHideUnshown,
             ShowDrawn(kClr, true),
             ShowDrawn(kOk),
             ShowAgain(kPrev),
             kOpenSigning,
             kPenUpEnd}),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ShowPage(c.text, c.page);
    StartTrace();
    PenDownOn({c.button->id});
    EXPECT_EQ(TakeTrace(), c.pen_down);
    pad->RaisePenUp();
    EXPECT_EQ(TakeTrace(), c.pen_up);
    EXPECT_EQ(window->m_Page, c.page_after);
    EXPECT_TRUE(fake.boxes.boxes.empty());
  }
}

// The buttons are tested one after the other, each as it stands then: after
// the Clear action without an LCD clear (tablet closed) "OK " is still
// pressed and accepts; ClearSigLocal clears the LCD, so the buttons after it
// are no longer pressed and do nothing.
TEST_F(PenEvents, SeveralPressedButtonsActAsTheyStandInTurn) {
  const struct Case {
    const char* name;
    const char16_t* text;
    std::int16_t page;
    std::int16_t shown;  // the buttons shown, as an LCDButtonShow mask
    bool tablet_open;
    Strings events;
    std::int16_t page_after;
  } cases[] = {
      {"single page, tablet closed",
       kSinglePageText,
       0,
       3,
       false,
       {"UpdateSignCaptureFormState", "ClearClicked", "UpdateSignCaptureFormState", "AcceptClicked",
        "UpdateSignCaptureFormState"},
       0},
      {"text page of a paged text, all four shown",
       kPagedText,
       1,
       15,
       true,
       {"NewDataNotification", "UpdateSignCaptureFormState"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ShowPage(c.text, c.page);
    window->LCDButtonShow(c.shown);
    pad->SetTabletState(c.tablet_open ? 1 : 0);
    PenDownOn({kClr.id, kOk.id, kPrev.id, kNext.id});
    Forget();
    pad->RaisePenUp();
    EXPECT_EQ(events->events, c.events);
    EXPECT_EQ(window->m_Page, c.page_after);
  }
}

// Failures: the handler reports (PenDown with two blanks, the pen-up with one),
// raises ErrorNotification and ends; the steps after the failure are skipped.
struct PenFailure {
  const char* name;
  const char* failing;  // the pad member that fails with error 5
  bool pen_down;
  std::string error;
  Strings trace;
};

class PenFailures : public PenEvents, public ::testing::WithParamInterface<PenFailure> {};

TEST_P(PenFailures, ReportRaiseErrorNotificationAndEnd) {
  const PenFailure& c = GetParam();
  ShowPage(kSinglePageText, 0);
  pad->Fail(c.failing, err::kInvalidProcedureCall);
  StartTrace();
  if (c.pen_down) {
    pad->RaisePenDown();
  } else {
    pad->RaisePenUp();
  }
  EXPECT_EQ(WarningBoxes(), (Strings{c.error}));
  // ErrBox logs the text (under an empty source name), then the event.
  EXPECT_EQ(TakeTrace(), Join({c.trace, {"log: " + c.error, "event: ErrorNotification"}}));
}

INSTANTIATE_TEST_SUITE_P(
    PenEvents, PenFailures,
    ::testing::Values(
        PenFailure{"PenDownAt250",
                   "#109",
                   true,
                   "ERROR #5 SignCaptureForm:PenDown:250  Invalid procedure call or argument",
                   {Query(kClr), Query(kOk), "pad: #109(1)"}},
        PenFailure{"PenDownAt20",
                   "LcdInkMode",
                   true,
                   "ERROR #5 SignCaptureForm:PenDown:20  Invalid procedure call or argument",
                   {}},
        PenFailure{"PenUpAt410",
                   "#109",
                   false,
                   "ERROR #5 SignCaptureForm:Scrivex1_PenUp:410 Invalid procedure call or argument",
                   {"log: PEN_UP", "pad: #109(1)"}},
        PenFailure{
            "PenUpAt430",
            "SetPenEventMask",
            false,
            "ERROR #5 SignCaptureForm:Scrivex1_PenUp:430 Invalid procedure call or argument",
            {"log: PEN_UP", "pad: #109(1)", "event: UpdateSignCaptureFormState", "pad: SetPenEventMask(3)"}}),
    [](const ::testing::TestParamInfo<PenFailure>& info) { return std::string(info.param.name); });

// Paging past the 16-bit range is the overflow error: the LCD was cleared
// before it, and the pen-up ends there.
TEST_F(PenEvents, PagingBeyondSixteenBitsIsAnOverflow) {
  const struct Case {
    const Button* button;
    std::int16_t page;
    const char* error;
  } cases[] = {
      {&kNext, 32767, "ERROR #6 SignCaptureForm:Scrivex1_PenUp:360 Overflow"},
      {&kPrev, -32768, "ERROR #6 SignCaptureForm:Scrivex1_PenUp:290 Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    SetUp();
    ShowPage(kPagedText, 0);
    window->m_Page = c.page;
    window->LCDButtonShow(static_cast<std::int16_t>(1 << c.button->id));
    PenDownOn({c.button->id});
    Forget();
    StartTrace();
    pad->RaisePenUp();
    EXPECT_EQ(TakeTrace(), Join({{"log: PEN_UP"},
                                 ClearWholeLcd(),
                                 {std::string("log: ") + c.error, "event: ErrorNotification"}}));
    EXPECT_EQ(WarningBoxes(), (Strings{c.error}));
    EXPECT_EQ(window->m_Page, c.page);
  }
}

TEST_F(PenEvents, TheTimersHandlerReportsAndStillRunsThePenUp) {
  Form()->refuse.push_back("PenUpTimer.Enabled");
  window->PenUpTimer_Timer();
  EXPECT_EQ(WarningBoxes(),
            (Strings{"ERROR #380 SignCaptureForm:PenUpTimer_Timer:10 Invalid property value"}));
  EXPECT_EQ(NewLogMessages(),
            (Strings{"ERROR #380 SignCaptureForm:PenUpTimer_Timer:10 Invalid property value", "PEN_UP"}));
  EXPECT_EQ(events->events, (Strings{"UpdateSignCaptureFormState"}));
}

// A window without its buttons reports the missing object at the first button it reads.
TEST_F(PenEvents, AMissingButtonIsError91) {
  window->m_BtnOk.reset();
  pad->RaisePenUp();
  EXPECT_EQ(
      WarningBoxes(),
      (Strings{
          "ERROR #91 SignCaptureForm:Scrivex1_PenUp:130 Object variable or With block variable not set"}));
  EXPECT_EQ(events->events, (Strings{"ErrorNotification"}));
}

// A tap on "OK " whose Accept makes the host end the device: the window is
// unloaded (and maybe dropped) inside AcceptClicked while its pen-up still
// runs. The pen-up ends without a box or ErrorNotification, since the timers
// of an unloaded window neither start nor stop; nothing runs 600 ms later.
class PenUpOfAnEndingWindow : public PenEvents {
 protected:
  // Taps "OK " on the single page; the Accept handler unloads the window and,
  // when `drop`, lets go of it. Expects the pen-up's whole trace.
  void TapOkWhoseAcceptUnloads(bool drop) {
    ShowPage(kSinglePageText, 0);
    events->During("AcceptClicked", [this, drop] {
      window->Unload();
      if (drop) window.reset();
    });
    PenDownOn({kOk.id});
    StartTrace();
    pad->RaisePenUp();
    // The unload clears the LCD of the open tablet, so "OK " has no look left to restore.
    EXPECT_EQ(TakeTrace(),
              Join({{"log: PEN_UP"},
                    kAcceptAction,
                    {"form: Unload(1)", "pad: LcdInkMode=1"},
                    ClearWholeLcd(),
                    {"pad: #109(1)", "event: UpdateSignCaptureFormState", "pad: SetPenEventMask(3)"}}));
    EXPECT_TRUE(fake.boxes.boxes.empty());
  }
};

TEST_F(PenUpOfAnEndingWindow, UnloadedInsideAccept) {
  TapOkWhoseAcceptUnloads(false);
  EXPECT_FALSE(window->IsLoaded());
  Form()->Advance(1000);
  EXPECT_TRUE(TakeTrace().empty());
  // Other uses of the unloaded window still answer 91.
  EXPECT_THROW(window->m_CmdAccept.Enabled(), AutomationError);
  EXPECT_THROW(window->Hide(), AutomationError);
}

TEST_F(PenUpOfAnEndingWindow, UnloadedAndDroppedInsideAccept) {
  std::weak_ptr<SignCaptureForm> watch = window;
  TapOkWhoseAcceptUnloads(true);
  EXPECT_TRUE(watch.expired());
  pad->RaisePenUp();  // reaches nothing
  EXPECT_TRUE(TakeTrace().empty());
}

}  // namespace
}  // namespace plumeta
