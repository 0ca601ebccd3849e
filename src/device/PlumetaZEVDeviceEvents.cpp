#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Window events and host callbacks.

void PlumetaZEVDevice::m_SignCaptureForm_NextClicked() {}

void PlumetaZEVDevice::m_SignCaptureForm_UpdateSignCaptureFormState() {}

void PlumetaZEVDevice::m_SignCaptureForm_PreviousClicked() {}

void PlumetaZEVDevice::m_SignCaptureForm_AcceptClicked() {}

void PlumetaZEVDevice::m_SignCaptureForm_ClearClicked() {}

void PlumetaZEVDevice::m_SignCaptureForm_UserClosingDisplay() {}

void PlumetaZEVDevice::m_SignCaptureForm_ErrorNotification() {}

void PlumetaZEVDevice::SetButtonStates() {}

}  // namespace plumeta
