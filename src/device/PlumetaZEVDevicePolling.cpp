#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta {

// New-data polling.

bool PlumetaZEVDevice::NewDataCheck() { return false; }

bool PlumetaZEVDevice::ActivelySigning() { return false; }

void PlumetaZEVDevice::m_SignCaptureForm_NewDataNotification() {}

void PlumetaZEVDevice::m_SignCaptureForm_RetriggerNewData() {}

}  // namespace plumeta
