#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Loading and exporting signature data.

bool PlumetaZEVDevice::SetSigData(std::int32_t, const String&, const String&) { return false; }

bool PlumetaZEVDevice::SaveSigData(const String&, const String&) { return false; }

}  // namespace plumeta
