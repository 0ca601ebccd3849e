/*
 * Handles the window's button clicks and the activity timer, running each action as numbered steps
 * of a Procedure so a failure reports its statement number. Clear resets the fingerprint, the pad,
 * its key string and encryption mode, and also clears the LCD when one is present. Accept can also
 * close the display, depending on g_AcceptClose. The timer only records that it expired and
 * switches itself off, while StartActivelySigningTimer restarts it and resets that flag.
 */
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Buttons, events and the activity timer.
//
// Every event is raised on the device class's handler and runs to its end
// before the next step; the handler may hide, unload or drop the window
// meanwhile (the toolkit's call holds the window alive until it returns).

void SignCaptureForm::cmdClear_Click() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"cmdClear_Click");
  p.Step(50, [&] { FingerprintClear(); });
  p.Step(80, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  // The pad is wiped first; the key string and encryption mode 0 are set again afterwards.
  p.Step(90, [&] { Required(m_Scrivex1).ClearTablet(); });
  p.Step(100, [&] { Loaded().Refresh(); });
  p.Step(110, [&] { Required(m_Scrivex1).SetKeyString(globals_.g_PadKeyString); });
  p.Step(120, [&] { Required(m_Scrivex1).SetEncryptionMode(0); });
  // The LCD is cleared only when the pad reports tablet state 1 and g_HasLcd is set; otherwise
  // step 190 is skipped.
  if (p.Test(130, [&] { return Required(m_Scrivex1).TabletState() == 1 && globals_.g_HasLcd; })) {
    p.Step(190, [&] { ClearLCD(); });
  }
  // ClearClicked comes last, after the pad and LCD are reset.
  p.Step(220, [&] { RaiseEvent(&SignCaptureFormEvents::ClearClicked); });
}

void SignCaptureForm::cmdClose_Click() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"cmdClose_Click");
  p.Step(10, [&] { RaiseEvent(&SignCaptureFormEvents::UserClosingDisplay); });
}

void SignCaptureForm::cmdPrev_Click() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"cmdPrev_Click");
  p.Step(10, [&] { Required(m_Scrivex1).SetVisible(true); });
  p.Step(20, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  p.Step(30, [&] { RaiseEvent(&SignCaptureFormEvents::PreviousClicked); });
}

void SignCaptureForm::cmdNext_Click() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"cmdNext_Click");
  p.Step(10, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  p.Step(20, [&] { RaiseEvent(&SignCaptureFormEvents::NextClicked); });
}

void SignCaptureForm::cmdAccept_Click() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"cmdAccept_Click");
  p.Step(10, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  p.Step(20, [&] { RaiseEvent(&SignCaptureFormEvents::AcceptClicked); });
  // With g_AcceptClose set, an accept also raises UserClosingDisplay, as cmdClose_Click does.
  if (p.Test(30, [&] { return globals_.g_AcceptClose; })) {
    p.Step(40, [&] { RaiseEvent(&SignCaptureFormEvents::UserClosingDisplay); });
  }
}

// Its statements carry no numbers: a failure reports statement 0.
void SignCaptureForm::ActivelySigningTimer_Timer() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ActivelySigningTimer_Timer");
  p.Step(0, [&] { m_ActivelySigningTimerExpired = true; });
  p.Step(0, [&] { SetTimerProperty(kActivelySigningTimer, u"Enabled", false); });
}

// Disabling before enabling restarts the interval from now. The statement numbers follow
// first_statement: 80 gives 80, 90 and 100, and 450 gives 450, 460 and 470.
void SignCaptureForm::StartActivelySigningTimer(Procedure& p, std::int32_t first_statement) {
  p.Step(first_statement, [&] { SetTimerProperty(kActivelySigningTimer, u"Enabled", false); });
  p.Step(first_statement + 10, [&] { SetTimerProperty(kActivelySigningTimer, u"Enabled", true); });
  p.Step(first_statement + 20, [&] { m_ActivelySigningTimerExpired = false; });
}

}  // namespace plumeta
