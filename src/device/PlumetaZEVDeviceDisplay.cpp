/*
 * Prepares and drives the capture window and its pad control for the host. Most methods follow one
 * shape. They hold a shared reference to the device and open a numbered Procedure. They stop with
 * a trace line and a default result when the capture form or the window's Scrivex1 is missing, and
 * Display and DisableCapture also stop when ReconnectIfNeeded(true) fails. Otherwise each pad or
 * window call runs as its own numbered step. Display arms the pad and then shows the window,
 * ClearPadDisplay and ClearTheLCD wipe it, and DisableCapture shrinks the signing area so no ink
 * is taken.
 */
#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/PlumetaZEVDevice.h"
#include "platform/PadControl.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Display control: arming, showing, hiding and clearing the capture, the
// annotation and time stamp of the window's pad control, and the window handle.

bool PlumetaZEVDevice::Display() {
  // keep holds a shared reference for the whole call, so the device outlives anything its steps
  // set off. lock() yields null if the device is not owned by a shared_ptr.
  const auto keep = weak_from_this().lock();
  // The label is the same in every edition.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"Display");
  // Stays false on each early return below; it turns true only at the last step.
  bool result = false;

  p.Step(10, [&] { DeviceTrace(globals_, u">Display"); });
  if (p.Test(20, [&] { return !m_SignCaptureForm; })) {
    p.Step(30, [&] { DeviceTrace(globals_, u"    <Display FAIL SignCaptureForm Is Nothing"); });
    return result;
  }
  if (p.Test(40, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(50, [&] { DeviceTrace(globals_, u"    <Display FAIL Scrivex Is Nothing"); });
    return result;
  }
  // A failed reconnect leaves the pad unconfigured and the window untouched.
  if (p.Test(60, [&] { return !ReconnectIfNeeded(true); })) {
    p.Step(70, [&] { DeviceTrace(globals_, u"    <Display Reconnect FAIL Disconnect"); });
    return result;
  }

  // The pad is set up before the window appears: key string from the globals, encryption and
  // compression mode 0, tablet state 1 and pen event mask 3. SetTheSigWindow and SetButtonStates
  // then run against that state.
  p.Step(80, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
  p.Step(90, [&] { PadOf(*this)->SetEncryptionMode(0); });
  p.Step(100, [&] { PadOf(*this)->SetSigCompressionMode(0); });
  p.Step(110, [&] { PadOf(*this)->SetTabletState(1); });
  p.Step(120, [&] { PadOf(*this)->SetPenEventMask(3); });
  p.Step(130, [&] { SetTheSigWindow(); });
  p.Step(140, [&] { SetButtonStates(); });
  // An empty pad time stamp triggers the unnamed member with no arguments. GetSigData makes the
  // same check before it reads pen data.
  if (p.Test(150, [&] { return PadOf(*this)->timeStamp().empty(); })) {
    p.Step(160, [&] {
      std::vector<Variant> none;
      PadOf(*this)->CallUnnamed(pad::kUnnamed80, none);
    });
  }

  // g_HideCapWin takes precedence over g_TopWin, so a hidden window is never made topmost here.
  if (p.Test(170, [&] { return globals_.g_HideCapWin; })) {
    p.Step(180, [&] { WindowOf(*this)->Hide(); });
  } else {
    p.Step(190, [&] { WindowOf(*this)->Show(); });
    if (p.Test(200, [&] { return globals_.g_TopWin; })) {
      p.Step(210, [&] { WindowOf(*this)->SetTopmost(true); });
    } else {
      // To the front once, then an ordinary window again.
      p.Step(220, [&] { WindowOf(*this)->BringWindowToTop(); });
      p.Step(230, [&] { WindowOf(*this)->SetTopmost(true); });
      p.Step(240, [&] { WindowOf(*this)->SetTopmost(false); });
    }
  }

  // On an LCD pad, g_LcdButtonsEnabled chooses between the buttons and the X line, and annotation
  // page zero is shown either way. Pads without an LCD skip all three.
  if (p.Test(250, [&] { return globals_.g_HasLcd; })) {
    if (p.Test(260, [&] { return globals_.g_LcdButtonsEnabled; })) {
      p.Step(270, [&] { WindowOf(*this)->ShowButtons(); });
    } else {
      p.Step(280, [&] { WindowOf(*this)->ShowLCDXLine(); });
    }
    p.Step(290, [&] { WindowOf(*this)->ShowAnnotationPageZero(); });
  }
  p.Step(300, [&] { result = true; });
  return result;
}

void PlumetaZEVDevice::Hide() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"Hide"));
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { DeviceTrace(globals_, u"  <Hide FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  p.Step(30, [&] { WindowOf(*this)->Hide(); });
}

void PlumetaZEVDevice::ClearPadDisplay() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"ClearPadDisplay"));

  p.Step(10, [&] { DeviceTrace(globals_, u">ClearPadDisplay"); });
  if (p.Test(20, [&] { return !m_SignCaptureForm; })) {
    p.Step(30, [&] { DeviceTrace(globals_, u"  <ClearPadDisplay FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  // The fingerprint is cleared before the Scrivex1 check, so it is wiped even when that check then
  // ends the call.
  p.Step(40, [&] { WindowOf(*this)->FingerprintClear(); });
  if (p.Test(50, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(60, [&] { DeviceTrace(globals_, u"  <ClearPadDisplay FAIL Scrivex Is Nothing"); });
    return;
  }
  if (p.Test(70, [&] { return globals_.g_HasLcd; })) {
    // No retry question here: a pad that is gone is left as it is.
    if (p.Test(80, [&] { return !ReconnectIfNeeded(false); })) {
      p.Step(90, [&] { DeviceTrace(globals_, u"  <ClearPadDisplay FAIL Disconnect"); });
      return;
    }
    p.Step(100, [&] { ClearTheLCD(); });
  }
  // Without an LCD, the tablet is cleared with no reconnect tried first. The key string and
  // encryption mode are then reset to the values Display uses.
  p.Step(110, [&] { PadOf(*this)->ClearTablet(); });
  p.Step(120, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
  p.Step(130, [&] { PadOf(*this)->SetEncryptionMode(0); });
  p.Step(140, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
  p.Step(150, [&] { DeviceTrace(globals_, u"  <ClearPadDisplay"); });
}

void PlumetaZEVDevice::ClearTheLCD() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"ClearTheLCD");
  // Checks neither the form nor Scrivex1 itself; ClearPadDisplay calls it only after both checks
  // and a successful reconnect.
  p.QuietOn91While(globals_.g_Terminating);
  if (p.Test(10, [&] { return PadOf(*this)->TabletState() == 1; })) {
    p.Step(20, [&] { WindowOf(*this)->ClearLCD(); });
  } else {
    // The pad clears its LCD only while the tablet is on; it is left off as found.
    p.Step(30, [&] { PadOf(*this)->SetTabletState(1); });
    // Here ClearLCD is called by name on the pad itself, not through the window as in the branch
    // above.
    p.Step(40, [&] { CallByName(PadOf(*this), u"ClearLCD"); });
    p.Step(50, [&] { PadOf(*this)->SetTabletState(0); });
  }
}

void PlumetaZEVDevice::DisableCapture() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"DisableCapture"));

  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { DeviceTrace(globals_, u"    <DisableCapture FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  if (p.Test(30, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(40, [&] { DeviceTrace(globals_, u"    <DisableCapture FAIL Scrivex Is Nothing"); });
    return;
  }
  if (p.Test(50, [&] { return !ReconnectIfNeeded(true); })) {
    p.Step(60, [&] { DeviceTrace(globals_, u"    <DisableCapture Reconnect FAIL Disconnect"); });
    return;
  }
  // One LCD pixel at the origin: no ink is taken.
  p.Step(70, [&] { PadOf(*this)->SetSigningArea(1, 0, 0, 1, 1); });
  // Without an LCD, only the signing area changes. The LCD is cleared and ink mode set to 1 only
  // when g_HasLcd is set.
  if (p.Test(80, [&] { return globals_.g_HasLcd; })) {
    p.Step(90, [&] { WindowOf(*this)->ClearLCD(); });
    p.Step(100, [&] { PadOf(*this)->SetLcdInkMode(1); });
  }
}

void PlumetaZEVDevice::SetDisplayContent(String& RHS) {
  const auto keep = weak_from_this().lock();
  // The label is the same in every edition.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"DisplayContent");
  p.Step(10, [&] { DeviceTrace(globals_, u">DisplayContent"); });
  if (p.Test(20, [&] { return !m_SignCaptureForm; })) {
    p.Step(30, [&] { DeviceTrace(globals_, u"    <DisplayContent FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  // The content goes to the window's annotation, not the pad's. It needs neither Scrivex1 nor a
  // connection; compare SetAnnotation.
  p.Step(40, [&] { WindowOf(*this)->SetAnnotation(RHS); });
}

bool PlumetaZEVDevice::AcceptsDisplayContent() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"AcceptsDisplayContent"));
  bool result = false;
  // The answer is the global setting alone, so it holds even before any capture form exists.
  p.Step(10, [&] { result = globals_.g_AcceptsDisplayContent; });
  p.Step(20, [&] { DeviceTrace(globals_, u"><AcceptsDisplayContent=" + BooleanText(result)); });
  return result;
}

void PlumetaZEVDevice::SetAnnotation(const String& newAnnotation) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"Annotation"));
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { DeviceTrace(globals_, u"  <Annotation FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  if (p.Test(30, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(40, [&] { DeviceTrace(globals_, u"  <Annotation FAIL Scrivex Is Nothing"); });
    return;
  }
  // m_Annotation changes only after both guards pass, so a rejected call keeps the previous text.
  // The two unnamed pad properties are set true before the text is written.
  p.Step(50, [&] { m_Annotation = newAnnotation; });
  p.Step(60, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed23, true); });
  p.Step(70, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed24, true); });
  p.Step(80, [&] { PadOf(*this)->SetAnnotationText(m_Annotation); });
}

void PlumetaZEVDevice::SetTimeStamp(const String& newTimeStamp) {
  const auto keep = weak_from_this().lock();
  // Put and get share one label.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"TimeStamp"));
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { DeviceTrace(globals_, u"  <SetTimeStamp FAIL SignCaptureForm Is Nothing"); });
    return;
  }
  if (p.Test(30, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(40, [&] { DeviceTrace(globals_, u"  <SetTimeStamp FAIL Scrivex Is Nothing"); });
    return;
  }
  // Image time stamping is switched on before the text is set; a failed guard leaves both
  // untouched.
  p.Step(50, [&] { PadOf(*this)->SetImageTimeStamp(true); });
  p.Step(60, [&] { PadOf(*this)->SettimeStamp(newTimeStamp); });
}

String PlumetaZEVDevice::TimeStamp() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"TimeStamp"));
  String result;
  if (p.Test(10, [&] { return !m_SignCaptureForm; })) {
    p.Step(20, [&] { DeviceTrace(globals_, u"  <TimeStamp FAIL SignCaptureForm Is Nothing"); });
    // An empty string comes back both on a failed guard and when the pad's own stamp is empty, so
    // callers cannot tell these apart.
    return result;
  }
  if (p.Test(30, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(40, [&] { DeviceTrace(globals_, u"  <TimeStamp FAIL Scrivex Is Nothing"); });
    return result;
  }
  p.Step(50, [&] { result = PadOf(*this)->timeStamp(); });
  return result;
}

Variant PlumetaZEVDevice::DoCommand(const String& FunctionName, const Variant&, const Variant&,
                                    const Variant&) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"DoCommand"));
  // Any case other than HWND gives a 16-bit 0, including a missing form or any other name. The
  // three Variant arguments are ignored.
  Variant result = std::int16_t{0};
  // This check and the name comparison are plain statements, not procedure steps; only the handle
  // read runs as step 30.
  if (!m_SignCaptureForm) return result;  // (10)
  // The name is compared exactly: case matters.
  if (FunctionName == u"HWND") {  // (20)
    p.Step(30, [&] { result = WindowOf(*this)->hWnd(); });
  }
  return result;
}

}  // namespace plumeta
