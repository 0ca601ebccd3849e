#include "capture/SignCaptureForm.h"

namespace plumeta {

// The signing area and the sign line.

void SignCaptureForm::ShowLCDXLine() {}

void SignCaptureForm::DisableSigning() {}

void SignCaptureForm::ClearSigLocal() {}

}  // namespace plumeta
