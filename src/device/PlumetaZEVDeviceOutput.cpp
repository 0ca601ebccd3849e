#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Signature output.

String PlumetaZEVDevice::GetImage(std::int32_t, std::int32_t) { return String(); }

String PlumetaZEVDevice::GetSigData(std::int32_t&, std::int32_t, std::int32_t) { return String(); }

String PlumetaZEVDevice::GetSigFingerprintData(std::int32_t&, std::int32_t, std::int32_t) { return String(); }

}  // namespace plumeta
