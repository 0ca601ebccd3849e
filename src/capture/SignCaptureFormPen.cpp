#include "automation/Conversions.h"
#include "automation/IntegerArithmetic.h"
#include "capture/LcdButton.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

// Pen events: a pen-down shows the touched LCD button pressed, the pen-up
// carries out its action, and every pen-up tells the device class and
// restarts the activity timer. A failure ends the handler with ErrorNotification.

namespace {

// The interval of PenUpTimer, set each time it is switched on.
constexpr std::int32_t kPenUpTimerInterval = 600;
// The ink mode while annotation text, buttons or the sign line are live on the LCD.
constexpr std::int32_t kLcdInkModeLive = 2;

// Marks a button's action as running for as long as it lives.
class Acting {
 public:
  explicit Acting(bool& flag) : flag_(flag) { flag_ = true; }
  ~Acting() { flag_ = false; }
  Acting(const Acting&) = delete;
  Acting& operator=(const Acting&) = delete;

 private:
  bool& flag_;
};

// Calls the pad control's dispatch id 109 with the 16-bit integer 1.
void Call109(PadControl& control) {
  std::vector<Variant> args{std::int16_t{1}};
  control.InvokeById(pad::kUnnamed109, InvokeKind::Method, args);
}

}  // namespace

void SignCaptureForm::PenDown() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"PenDown");
  p.RaiseAndEndOnFailure([this] { RaiseEvent(&SignCaptureFormEvents::ErrorNotification); });
  // A pressed button lets the pen-up handler run once more 600 ms from now.
  auto start_pen_up_timer = [&](std::int32_t statement) {
    p.Step(statement, [&] { SetTimerProperty(kPenUpTimer, u"Interval", kPenUpTimerInterval); });
    p.Step(statement + 10, [&] { SetTimerProperty(kPenUpTimer, u"Enabled", true); });
  };

  if (p.Test(20, [&] { return Required(m_Scrivex1).LcdInkMode() == kLcdInkModeLive; })) {
    p.Step(30, [&] { globals_.g_LcdClear = false; });
    if (p.Test(40, [&] { return m_CmdClear.Enabled(); })) {
      if (p.Test(50, [&] { return Required(m_BtnClear).CheckIfPressed(); })) start_pen_up_timer(60);
    }
    if (p.Test(100, [&] { return m_CmdAccept.Enabled(); })) {
      if (p.Test(110, [&] { return Required(m_BtnOk).CheckIfPressed(); })) start_pen_up_timer(120);
    }
    if (p.Test(160, [&] { return Required(m_BtnPrev).CheckIfPressed(); })) start_pen_up_timer(170);
    if (p.Test(200, [&] { return Required(m_BtnNext).CheckIfPressed(); })) start_pen_up_timer(210);
  }
  p.Step(250, [&] { Call109(Required(m_Scrivex1)); });
  p.Step(260, [&] {
    LogMsg(globals_, modules::kSignCaptureForm, u"PEN_DOWN LcdClear=" + BooleanText(globals_.g_LcdClear));
  });
}

void SignCaptureForm::Scrivex1_PenUp() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Scrivex1_PenUp");
  p.RaiseAndEndOnFailure([this] { RaiseEvent(&SignCaptureFormEvents::ErrorNotification); });

  p.Step(20, [&] { LogMsg(globals_, modules::kSignCaptureForm, u"PEN_UP"); });

  if (p.Test(30, [&] { return Required(m_BtnClear).Pressed() && !m_ButtonActing.clear; })) {
    const Acting acting(m_ButtonActing.clear);
    if (p.Test(40, [&] { return m_MultiPage; })) {
      p.Step(50, [&] { ClearSigLocal(); });
      p.Step(60, [&] { ShowAnnotation(); });
      p.Step(70, [&] { ShowButtons(); });
    } else {
      p.Step(90, [&] { cmdClear_Click(); });
    }
    p.Step(110, [&] { Required(m_BtnClear).SetPressed(false); });
  }

  if (p.Test(130, [&] { return Required(m_BtnOk).Pressed() && !m_ButtonActing.ok; })) {
    const Acting acting(m_ButtonActing.ok);
    // Both are read, the Accept button first.
    if (p.Test(140, [&] {
          const bool accept_enabled = m_CmdAccept.Enabled();
          const bool content_live = Required(m_Scrivex1).LcdInkMode() == kLcdInkModeLive;
          return accept_enabled && content_live;
        })) {
      p.Step(150, [&] { cmdAccept_Click(); });
    }
    p.Step(170, [&] { Required(m_BtnOk).SetPressed(false); });
  }

  if (p.Test(190, [&] { return Required(m_BtnPrev).Pressed() && !m_ButtonActing.prev; })) {
    const Acting acting(m_ButtonActing.prev);
    if (p.Test(240, [&] { return OnSigningPage(); })) {
      p.Step(250, [&] { ClearSigLocal(); });
    } else {
      p.Step(270, [&] { ClearLCD(); });
    }
    p.Step(290, [&] { m_Page = IntegerSub(m_Page, 1); });
    p.Step(300, [&] { ShowAnnotation(); });
    p.Step(310, [&] { ShowButtons(); });
    p.Step(320, [&] { Required(m_BtnPrev).SetPressed(false); });
  }

  if (p.Test(340, [&] { return Required(m_BtnNext).Pressed() && !m_ButtonActing.next; })) {
    const Acting acting(m_ButtonActing.next);
    p.Step(350, [&] { ClearLCD(); });
    p.Step(360, [&] { m_Page = IntegerAdd(m_Page, 1); });
    // The next page's buttons before its text.
    p.Step(370, [&] { ShowButtons(); });
    p.Step(380, [&] { ShowAnnotation(); });
    p.Step(390, [&] { Required(m_BtnNext).SetPressed(false); });
  }

  p.Step(410, [&] { Call109(Required(m_Scrivex1)); });
  p.Step(420, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  p.Step(430, [&] {
    std::vector<Variant> args{std::int16_t{3}};
    Required(m_Scrivex1).InvokeById(pad::kSetPenEventMask, InvokeKind::Method, args);
  });
  StartActivelySigningTimer(p, 450);
}

void SignCaptureForm::PenUpTimer_Timer() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"PenUpTimer_Timer");
  p.Step(10, [&] { SetTimerProperty(kPenUpTimer, u"Enabled", false); });
  p.Step(20, [&] { Scrivex1_PenUp(); });
}

}  // namespace plumeta
