#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Opening and reconnecting the pad.

bool PlumetaZEVDevice::DetectDevice() { return false; }

bool PlumetaZEVDevice::ReconnectIfNeeded(const bool&) { return false; }

std::int32_t PlumetaZEVDevice::FindVCPPort() { return 0; }

std::int32_t PlumetaZEVDevice::ExecCmd(const String&, const String&, std::int32_t) { return -1; }

}  // namespace plumeta
