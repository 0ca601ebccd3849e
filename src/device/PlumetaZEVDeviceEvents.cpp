#include "automation/Conversions.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/PlumetaZEVDevice.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Window events and host callbacks.
//
// Every handler holds the device for its whole run and reaches the window and
// the host afresh at each statement: a host callback may terminate or release
// the device, after which the window and the host are gone (error 91, quiet
// once the process is terminating).

namespace {

// Returns the pad's point count as a 16-bit number.
std::int16_t PointCount(const PlumetaZEVDevice& device) {
  return CInt(Variant(PadOf(device)->numberOfTabletPoints()));
}

}  // namespace

void PlumetaZEVDevice::m_SignCaptureForm_NextClicked() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_NextClicked");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { HostOf(*this)->NextSignature(); });
  p.Step(20, [&] { SetButtonStates(); });
}

void PlumetaZEVDevice::m_SignCaptureForm_UpdateSignCaptureFormState() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_UpdateSignCaptureFormState");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { SetButtonStates(); });
}

void PlumetaZEVDevice::m_SignCaptureForm_PreviousClicked() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_PreviousClicked");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { HostOf(*this)->PreviousSignature(); });
  p.Step(20, [&] { SetButtonStates(); });
}

void PlumetaZEVDevice::m_SignCaptureForm_AcceptClicked() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_AcceptClicked");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { HostOf(*this)->NewDataNotification(); });
}

void PlumetaZEVDevice::m_SignCaptureForm_ClearClicked() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_ClearClicked");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { HostOf(*this)->ClearCurrent(); });
}

void PlumetaZEVDevice::m_SignCaptureForm_UserClosingDisplay() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_UserClosingDisplay");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { WindowOf(*this)->Hide(); });
  p.Step(20, [&] { HostOf(*this)->DisplayClosing(false); });
}

void PlumetaZEVDevice::m_SignCaptureForm_ErrorNotification() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_ErrorNotification");
  p.QuietOn91While(globals_.g_Terminating);
  p.Step(10, [&] { HostOf(*this)->DeviceErrorNotification(); });
}

void PlumetaZEVDevice::SetButtonStates() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"SetButtonStates");
  p.QuietOn91While(globals_.g_Terminating);

  if (p.Test(10, [&] { return m_SignCaptureForm == nullptr || m_Host == nullptr; })) return;

  // The host's answer first: it may terminate the device before the button is set.
  p.Step(20, [&] {
    const bool enabled = HostOf(*this)->NextSignatureEnabled();
    WindowOf(*this)->m_CmdNext.SetEnabled(enabled);
  });
  p.Step(30, [&] {
    const bool enabled = HostOf(*this)->PreviousSignatureEnabled();
    WindowOf(*this)->m_CmdPrev.SetEnabled(enabled);
  });

  // Every part of a condition is evaluated, left to right, as the run-time's
  // And and Or do.
  p.Step(40, [&] {
    const auto window = WindowOf(*this);
    bool enabled = false;
    if (globals_.g_AcceptLogic == u"CURRENT") {
      const bool has_points = PointCount(*this) > 0;
      const bool has_fingerprint = window->FingerprintIsLoaded();
      enabled = has_points || has_fingerprint;
    } else if (globals_.g_AcceptLogic == u"ALL") {
      const bool has_points = PointCount(*this) > 0;
      const bool has_fingerprint = window->FingerprintIsLoaded();
      const bool previous = window->m_CmdPrev.Enabled();
      const bool next = window->m_CmdNext.Enabled();
      enabled = (has_points || has_fingerprint) && !previous && !next;
    } else {
      enabled = window->OnSigningPage();
    }
    window->m_CmdAccept.SetEnabled(enabled);
  });
  p.Step(50, [&] {
    const auto window = WindowOf(*this);
    const bool no_points = PointCount(*this) == 0;
    const bool signing_page = window->OnSigningPage();
    const bool has_fingerprint = window->FingerprintIsLoaded();
    window->m_CmdFingerprint.SetEnabled(no_points && signing_page && !has_fingerprint);
  });
}

}  // namespace plumeta
