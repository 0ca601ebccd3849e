#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Display control.

bool PlumetaZEVDevice::Display() { return false; }

void PlumetaZEVDevice::Hide() {}

void PlumetaZEVDevice::ClearPadDisplay() {}

void PlumetaZEVDevice::ClearTheLCD() {}

void PlumetaZEVDevice::DisableCapture() {}

void PlumetaZEVDevice::SetDisplayContent(String&) {}

bool PlumetaZEVDevice::AcceptsDisplayContent() { return false; }

void PlumetaZEVDevice::SetAnnotation(const String&) {}

void PlumetaZEVDevice::SetTimeStamp(const String&) {}

String PlumetaZEVDevice::TimeStamp() { return String(); }

Variant PlumetaZEVDevice::DoCommand(const String&, const Variant&, const Variant&, const Variant&) {
  return std::int16_t{0};
}

}  // namespace plumeta
