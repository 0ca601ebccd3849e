#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "capture/LcdButton.h"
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

PadControl& Require(const std::shared_ptr<PadControl>& control) {
  if (!control) Raise(err::kObjectNotSet);
  return *control;
}

LcdButton& Require(const std::shared_ptr<LcdButton>& button) {
  if (!button) Raise(err::kObjectNotSet);
  return *button;
}

// Calls the pad control's dispatch id 109 with the 16-bit integer 1.
void Call109(PadControl& control) {
  std::vector<Variant> args{std::int16_t{1}};
  control.InvokeById(pad::kUnnamed109, InvokeKind::Method, args);
}

// Returns the page one step away, failing with error 6 beyond the 16-bit range.
std::int16_t StepPage(std::int16_t page, int step) {
  const int next = page + step;
  if (next < -32768 || next > 32767) Raise(err::kOverflow);
  return static_cast<std::int16_t>(next);
}

}  // namespace

bool SignCaptureForm::PenCheckIfPressed(const std::shared_ptr<LcdButton>& button) {
  LcdButton& b = Require(button);
  return pen_button_access_ ? pen_button_access_->CheckIfPressed(b) : b.CheckIfPressed();
}

bool SignCaptureForm::PenPressed(const std::shared_ptr<LcdButton>& button) {
  LcdButton& b = Require(button);
  return pen_button_access_ ? pen_button_access_->Pressed(b) : b.Pressed();
}

void SignCaptureForm::PenRelease(const std::shared_ptr<LcdButton>& button) {
  LcdButton& b = Require(button);
  if (pen_button_access_) {
    pen_button_access_->SetPressed(b, false);
  } else {
    b.SetPressed(false);
  }
}

void SignCaptureForm::PenDown() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"PenDown");
  p.RaiseAndEndOnFailure([this] { RaiseEvent(&SignCaptureFormEvents::ErrorNotification); });
  // A pressed button lets the pen-up handler run once more 600 ms from now.
  auto start_pen_up_timer = [&](std::int32_t statement) {
    p.Step(statement, [&] { Loaded().SetProperty(kPenUpTimer, u"Interval", kPenUpTimerInterval); });
    p.Step(statement + 10, [&] { Loaded().SetProperty(kPenUpTimer, u"Enabled", true); });
  };

  if (p.Test(20, [&] { return Require(m_Scrivex1).LcdInkMode() == kLcdInkModeLive; })) {
    p.Step(30, [&] { globals_.g_LcdClear = false; });
    if (p.Test(40, [&] { return m_CmdClear.Enabled(); })) {
      if (p.Test(50, [&] { return PenCheckIfPressed(m_BtnClear); })) start_pen_up_timer(60);
    }
    if (p.Test(100, [&] { return m_CmdAccept.Enabled(); })) {
      if (p.Test(110, [&] { return PenCheckIfPressed(m_BtnOk); })) start_pen_up_timer(120);
    }
    if (p.Test(160, [&] { return PenCheckIfPressed(m_BtnPrev); })) start_pen_up_timer(170);
    if (p.Test(200, [&] { return PenCheckIfPressed(m_BtnNext); })) start_pen_up_timer(210);
  }
  p.Step(250, [&] { Call109(Require(m_Scrivex1)); });
  p.Step(260, [&] {
    LogMsg(globals_, modules::kSignCaptureForm, u"PEN_DOWN LcdClear=" + BooleanText(globals_.g_LcdClear));
  });
}

void SignCaptureForm::Scrivex1_PenUp() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Scrivex1_PenUp");
  p.RaiseAndEndOnFailure([this] { RaiseEvent(&SignCaptureFormEvents::ErrorNotification); });

  p.Step(20, [&] { LogMsg(globals_, modules::kSignCaptureForm, u"PEN_UP"); });

  if (p.Test(30, [&] { return PenPressed(m_BtnClear); })) {
    if (p.Test(40, [&] { return m_MultiPage; })) {
      p.Step(50, [&] { ClearSigLocal(); });
      p.Step(60, [&] { ShowAnnotation(); });
      p.Step(70, [&] { ShowButtons(); });
    } else {
      p.Step(90, [&] { cmdClear_Click(); });
    }
    p.Step(110, [&] { PenRelease(m_BtnClear); });
  }

  if (p.Test(130, [&] { return PenPressed(m_BtnOk); })) {
    // Both are read, the Accept button first.
    if (p.Test(140, [&] {
          const bool accept_enabled = m_CmdAccept.Enabled();
          const bool content_live = Require(m_Scrivex1).LcdInkMode() == kLcdInkModeLive;
          return accept_enabled && content_live;
        })) {
      p.Step(150, [&] { cmdAccept_Click(); });
    }
    p.Step(170, [&] { PenRelease(m_BtnOk); });
  }

  if (p.Test(190, [&] { return PenPressed(m_BtnPrev); })) {
    if (p.Test(240, [&] { return OnSigningPage(); })) {
      p.Step(250, [&] { ClearSigLocal(); });
    } else {
      p.Step(270, [&] { ClearLCD(); });
    }
    p.Step(290, [&] { m_Page = StepPage(m_Page, -1); });
    p.Step(300, [&] { ShowAnnotation(); });
    p.Step(310, [&] { ShowButtons(); });
    p.Step(320, [&] { PenRelease(m_BtnPrev); });
  }

  if (p.Test(340, [&] { return PenPressed(m_BtnNext); })) {
    p.Step(350, [&] { ClearLCD(); });
    p.Step(360, [&] { m_Page = StepPage(m_Page, +1); });
    // The next page's buttons before its text.
    p.Step(370, [&] { ShowButtons(); });
    p.Step(380, [&] { ShowAnnotation(); });
    p.Step(390, [&] { PenRelease(m_BtnNext); });
  }

  // An action may have ended the window: the owner unloads it from inside an
  // event (a host that terminates in its NewDataNotification). Its pad is then
  // shut down and nothing is armed again.
  if (!IsLoaded()) return;

  p.Step(410, [&] { Call109(Require(m_Scrivex1)); });
  p.Step(420, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  p.Step(430, [&] {
    std::vector<Variant> args{std::int16_t{3}};
    Require(m_Scrivex1).InvokeById(pad::kSetPenEventMask, InvokeKind::Method, args);
  });
  p.Step(450, [&] { Loaded().SetProperty(kActivelySigningTimer, u"Enabled", false); });
  p.Step(460, [&] { Loaded().SetProperty(kActivelySigningTimer, u"Enabled", true); });
  p.Step(470, [&] { m_ActivelySigningTimerExpired = false; });
}

void SignCaptureForm::PenUpTimer_Timer() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"PenUpTimer_Timer");
  p.Step(10, [&] { Loaded().SetProperty(kPenUpTimer, u"Enabled", false); });
  p.Step(20, [&] { Scrivex1_PenUp(); });
}

}  // namespace plumeta
