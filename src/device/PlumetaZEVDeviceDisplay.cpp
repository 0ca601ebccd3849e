#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "platform/PadControl.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

// Display control: arming, showing, hiding and clearing the capture, the
// annotation and time stamp of the window's pad control, and the window handle.

std::shared_ptr<SignCaptureForm> PlumetaZEVDevice::FormOrRaise() const {
  if (!m_SignCaptureForm) Raise(err::kObjectNotSet);
  return m_SignCaptureForm;
}

std::shared_ptr<PadControl> PlumetaZEVDevice::PadOrRaise() const {
  std::shared_ptr<PadControl> pad = FormOrRaise()->Scrivex1();
  if (!pad) Raise(err::kObjectNotSet);
  return pad;
}

bool PlumetaZEVDevice::Display() {
  // The label is the same in every edition.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"Display");
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };
  bool result = false;

  p.Step(10, [&] { log(u">Display"); });
  if (p.Test(20, [&] { return !m_SignCaptureForm; })) {
    p.Step(30, [&] { log(u"    <Display FAIL SignCaptureForm Is Nothing"); });
    return result;
  }
  if (p.Test(40, [&] { return !FormOrRaise()->Scrivex1(); })) {
    p.Step(50, [&] { log(u"    <Display FAIL Scrivex Is Nothing"); });
    return result;
  }
  if (p.Test(60, [&] { return !ReconnectIfNeeded(true); })) {
    p.Step(70, [&] { log(u"    <Display Reconnect FAIL Disconnect"); });
    return result;
  }

  p.Step(80, [&] { PadOrRaise()->SetKeyString(globals_.g_PadKeyString); });
  p.Step(90, [&] { PadOrRaise()->SetEncryptionMode(0); });
  p.Step(100, [&] { PadOrRaise()->SetSigCompressionMode(0); });
  p.Step(110, [&] { PadOrRaise()->SetTabletState(1); });
  p.Step(120, [&] { PadOrRaise()->SetPenEventMask(3); });
  p.Step(130, [&] { SetTheSigWindow(); });
  p.Step(140, [&] { SetButtonStates(); });
  if (p.Test(150, [&] { return PadOrRaise()->timeStamp().empty(); })) {
    p.Step(160, [&] {
      std::vector<Variant> none;
      PadOrRaise()->CallUnnamed(pad::kUnnamed80, none);
    });
  }

  if (p.Test(170, [&] { return globals_.g_HideCapWin; })) {
    p.Step(180, [&] { FormOrRaise()->Hide(); });
  } else {
    p.Step(190, [&] { FormOrRaise()->Show(); });
    if (p.Test(200, [&] { return globals_.g_TopWin; })) {
      p.Step(210, [&] { FormOrRaise()->SetTopmost(true); });
    } else {
      // To the front once, then an ordinary window again.
      p.Step(220, [&] { FormOrRaise()->BringWindowToTop(); });
      p.Step(230, [&] { FormOrRaise()->SetTopmost(true); });
      p.Step(240, [&] { FormOrRaise()->SetTopmost(false); });
    }
  }

  if (p.Test(250, [&] { return globals_.g_HasLcd; })) {
    if (p.Test(260, [&] { return globals_.g_LcdButtonsEnabled; })) {
      p.Step(270, [&] { FormOrRaise()->ShowButtons(); });
    } else {
      p.Step(280, [&] { FormOrRaise()->ShowLCDXLine(); });
    }
    p.Step(290, [&] { FormOrRaise()->ShowAnnotationPageZero(); });
  }
  p.Step(300, [&] { result = true; });
  return result;
}

void PlumetaZEVDevice::Hide() {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"Hide"));
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20,
           [&] { LogMsg(globals_, modules::kPlumetaZEVDevice, u"  <Hide FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  p.Step(30, [&] { FormOrRaise()->Hide(); });
}

void PlumetaZEVDevice::ClearPadDisplay() {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"ClearPadDisplay"));
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };

  p.Step(10, [&] { log(u">ClearPadDisplay"); });
  if (p.Test(20, [&] { return !m_SignCaptureForm; })) {
    p.Step(30, [&] { log(u"  <ClearPadDisplay FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  p.Step(40, [&] { FormOrRaise()->FingerprintClear(); });
  if (p.Test(50, [&] { return !FormOrRaise()->Scrivex1(); })) {
    p.Step(60, [&] { log(u"  <ClearPadDisplay FAIL Scrivex Is Nothing"); });
    return;
  }
  if (p.Test(70, [&] { return globals_.g_HasLcd; })) {
    // No retry question here: a pad that is gone is left as it is.
    if (p.Test(80, [&] { return !ReconnectIfNeeded(false); })) {
      p.Step(90, [&] { log(u"  <ClearPadDisplay FAIL Disconnect"); });
      return;
    }
    p.Step(100, [&] { ClearTheLCD(); });
  }
  p.Step(110, [&] { PadOrRaise()->ClearTablet(); });
  p.Step(120, [&] { PadOrRaise()->SetKeyString(globals_.g_PadKeyString); });
  p.Step(130, [&] { PadOrRaise()->SetEncryptionMode(0); });
  p.Step(140, [&] { PadOrRaise()->SetKeyString(globals_.g_PadKeyString); });
  p.Step(150, [&] { log(u"  <ClearPadDisplay"); });
}

void PlumetaZEVDevice::ClearTheLCD() {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"ClearTheLCD");
  p.QuietOn91While(globals_.g_Terminating);
  if (p.Test(10, [&] { return PadOrRaise()->TabletState() == 1; })) {
    p.Step(20, [&] { FormOrRaise()->ClearLCD(); });
  } else {
    // The pad clears its LCD only while the tablet is on; it is left off as found.
    p.Step(30, [&] { PadOrRaise()->SetTabletState(1); });
    p.Step(40, [&] { CallByName(PadOrRaise(), u"ClearLCD"); });
    p.Step(50, [&] { PadOrRaise()->SetTabletState(0); });
  }
}

void PlumetaZEVDevice::DisableCapture() {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"DisableCapture"));
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };

  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { log(u"    <DisableCapture FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  if (p.Test(30, [&] { return !FormOrRaise()->Scrivex1(); })) {
    p.Step(40, [&] { log(u"    <DisableCapture FAIL Scrivex Is Nothing"); });
    return;
  }
  if (p.Test(50, [&] { return !ReconnectIfNeeded(true); })) {
    p.Step(60, [&] { log(u"    <DisableCapture Reconnect FAIL Disconnect"); });
    return;
  }
  // One LCD pixel at the origin: no ink is taken.
  p.Step(70, [&] { PadOrRaise()->SetSigningArea(1, 0, 0, 1, 1); });
  if (p.Test(80, [&] { return globals_.g_HasLcd; })) {
    p.Step(90, [&] { FormOrRaise()->ClearLCD(); });
    p.Step(100, [&] { PadOrRaise()->SetLcdInkMode(1); });
  }
}

void PlumetaZEVDevice::SetDisplayContent(String& RHS) {
  // The label is the same in every edition.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"DisplayContent");
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };
  p.Step(10, [&] { log(u">DisplayContent"); });
  if (p.Test(20, [&] { return !m_SignCaptureForm; })) {
    p.Step(30, [&] { log(u"    <DisplayContent FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  p.Step(40, [&] { FormOrRaise()->SetAnnotation(RHS); });
}

bool PlumetaZEVDevice::AcceptsDisplayContent() {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"AcceptsDisplayContent"));
  bool result = false;
  p.Step(10, [&] { result = globals_.g_AcceptsDisplayContent; });
  p.Step(20, [&] {
    LogMsg(globals_, modules::kPlumetaZEVDevice, u"><AcceptsDisplayContent=" + BooleanText(result));
  });
  return result;
}

void PlumetaZEVDevice::SetAnnotation(const String& newAnnotation) {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"Annotation"));
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { log(u"  <Annotation FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  if (p.Test(30, [&] { return !FormOrRaise()->Scrivex1(); })) {
    p.Step(40, [&] { log(u"  <Annotation FAIL Scrivex Is Nothing"); });
    return;
  }
  p.Step(50, [&] { m_Annotation = newAnnotation; });
  p.Step(60, [&] { PadOrRaise()->PutUnnamed(pad::kUnnamed23, true); });
  p.Step(70, [&] { PadOrRaise()->PutUnnamed(pad::kUnnamed24, true); });
  p.Step(80, [&] { PadOrRaise()->SetAnnotationText(m_Annotation); });
}

void PlumetaZEVDevice::SetTimeStamp(const String& newTimeStamp) {
  // Put and get share one label.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"TimeStamp"));
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { log(u"  <SetTimeStamp FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  if (p.Test(30, [&] { return !FormOrRaise()->Scrivex1(); })) {
    p.Step(40, [&] { log(u"  <SetTimeStamp FAIL Scrivex Is Nothing"); });
    return;
  }
  p.Step(50, [&] { PadOrRaise()->SetImageTimeStamp(true); });
  p.Step(60, [&] { PadOrRaise()->SettimeStamp(newTimeStamp); });
}

String PlumetaZEVDevice::TimeStamp() {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"TimeStamp"));
  const auto log = [&](const String& text) { LogMsg(globals_, modules::kPlumetaZEVDevice, text); };
  String result;
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { log(u"  <TimeStamp FAIL SignCaptureForm Is Nothing"); });
    return result;
  }
  if (p.Test(30, [&] { return !FormOrRaise()->Scrivex1(); })) {
    p.Step(40, [&] { log(u"  <TimeStamp FAIL Scrivex Is Nothing"); });
    return result;
  }
  p.Step(50, [&] { result = PadOrRaise()->timeStamp(); });
  return result;
}

Variant PlumetaZEVDevice::DoCommand(const String& FunctionName, const Variant&, const Variant&,
                                    const Variant&) {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"DoCommand"));
  Variant result = std::int16_t{0};
  if (!m_SignCaptureForm) return result;  // (10)
  // The name is compared exactly: case matters.
  if (FunctionName == u"HWND") {  // (20)
    p.Step(30, [&] { result = FormOrRaise()->hWnd(); });
  }
  return result;
}

}  // namespace plumeta
