#include "capture/SignCaptureForm.h"

namespace plumeta {

// Buttons, events and the activity timer.

void SignCaptureForm::cmdClear_Click() {}

void SignCaptureForm::cmdClose_Click() {}

void SignCaptureForm::cmdPrev_Click() {}

void SignCaptureForm::cmdNext_Click() {}

void SignCaptureForm::cmdAccept_Click() {}

void SignCaptureForm::ActivelySigningTimer_Timer() {}

}  // namespace plumeta
