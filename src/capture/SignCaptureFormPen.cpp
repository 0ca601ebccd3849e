#include "capture/SignCaptureForm.h"

namespace plumeta {

// Pen events.

void SignCaptureForm::PenDown() {}

void SignCaptureForm::Scrivex1_PenUp() {}

void SignCaptureForm::PenUpTimer_Timer() {}

}  // namespace plumeta
