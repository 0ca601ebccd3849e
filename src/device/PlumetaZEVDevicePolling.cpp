#include "automation/Conversions.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/PlumetaZEVDevice.h"
#include "platform/PadControl.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

// New-data polling. Three signals tell the host that something new is there:
// a notification of the window, a fingerprint that appeared and a non-zero
// point count that changed. NewDataCheck and ActivelySigning each keep their
// own memory of what they last saw, so each reports every change once.

namespace {
// m_NewDataFlags: a notification pending for ActivelySigning / for NewDataCheck.
constexpr std::int16_t kPendingForActivelySigning = 1;
constexpr std::int16_t kPendingForNewDataCheck = 2;
}  // namespace

bool PlumetaZEVDevice::NewDataCheck() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"NewDataCheck"));
  bool result = false;

  // Here a test that cannot be evaluated counts as not met.
  std::int16_t points = 0;
  p.Step(10, [&] { points = CInt(PadOf(*this)->numberOfTabletPoints()); });
  p.Step(20, [&] {
    DeviceTrace(globals_, u">NewDataCheck LastFP=" + BooleanText(m_LastFP) + u" LastPoints=" +
                              DecimalText(m_LastPoints) + u" Points=" + DecimalText(points));
  });
  p.Step(30, [&] { result = false; });
  if ((m_NewDataFlags & kPendingForNewDataCheck) != 0) {  // (40)
    p.Step(50,
           [&] { m_NewDataFlags = static_cast<std::int16_t>(m_NewDataFlags & ~kPendingForNewDataCheck); });
    p.Step(60, [&] { result = true; });
    p.Step(70, [&] { m_LastPoints = 0; });
    p.Step(80, [&] { m_LastFP = false; });
  }
  bool new_fingerprint = false;
  p.Step(90, [&] { new_fingerprint = WindowOf(*this)->FingerprintIsLoaded() && !m_LastFP; });
  if (new_fingerprint) p.Step(100, [&] { result = true; });
  p.Step(110, [&] { m_LastFP = WindowOf(*this)->FingerprintIsLoaded(); });
  bool new_points = false;
  p.Step(120, [&] { new_points = WindowOf(*this)->Scrivex1() && points > 0 && points != m_LastPoints; });
  if (new_points) p.Step(130, [&] { result = true; });
  p.Step(140, [&] { m_LastPoints = points; });
  p.Step(150, [&] { DeviceTrace(globals_, u"  <NewDataCheck=" + BooleanText(result)); });
  return result;
}

bool PlumetaZEVDevice::ActivelySigning() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"ActivelySigning"));
  bool result = false;

  p.Step(10, [&] { DeviceTrace(globals_, u">ActivelySigning"); });
  p.Step(20, [&] { result = false; });
  // Once the activity timer has run out, nothing else is looked at.
  if (p.Test(30, [&] { return WindowOf(*this)->ActivelySigningTimerExpired(); })) {
    p.Step(40, [&] { DeviceTrace(globals_, u"  <ActivelySigning=Expired " + BooleanText(result)); });
    return false;
  }
  if (p.Test(50, [&] { return (m_NewDataFlags & kPendingForActivelySigning) != 0; })) {
    // Consuming the notification here arms NewDataCheck again.
    p.Step(60, [&] {
      m_NewDataFlags =
          static_cast<std::int16_t>((m_NewDataFlags & ~kPendingForActivelySigning) | kPendingForNewDataCheck);
    });
    p.Step(70, [&] { result = true; });
    p.Step(80, [&] { m_LastPointsActive = 0; });
    p.Step(90, [&] { m_LastFPActive = false; });
  }
  if (p.Test(100, [&] { return WindowOf(*this)->FingerprintIsLoaded() && !m_LastFPActive; })) {
    p.Step(110, [&] { result = true; });
  }
  p.Step(120, [&] { m_LastFPActive = WindowOf(*this)->FingerprintIsLoaded(); });
  std::int16_t points = 0;
  if (p.Test(130, [&] { return WindowOf(*this)->Scrivex1() != nullptr; })) {
    p.Step(140, [&] { points = CInt(PadOf(*this)->numberOfTabletPoints()); });
  }
  if (p.Test(150, [&] { return points > 0 && points != m_LastPointsActive; })) {
    p.Step(160, [&] { result = true; });
  }
  p.Step(170, [&] { m_LastPointsActive = points; });
  p.Step(180, [&] { DeviceTrace(globals_, u"  <ActivelySigning=" + BooleanText(result)); });
  return result;
}

void PlumetaZEVDevice::m_SignCaptureForm_NewDataNotification() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_NewDataNotification");
  p.Step(10, [&] { m_NewDataFlags = kPendingForActivelySigning | kPendingForNewDataCheck; });
}

void PlumetaZEVDevice::m_SignCaptureForm_RetriggerNewData() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"m_SignCaptureForm_RetriggerNewData");
  p.Step(10, [&] { m_LastFP = false; });
  p.Step(20, [&] { m_LastPoints = 0; });
  p.Step(30, [&] { m_LastFPActive = false; });
  p.Step(40, [&] { m_LastPointsActive = 0; });
}

}  // namespace plumeta
