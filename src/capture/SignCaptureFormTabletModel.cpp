#include "capture/SignCaptureForm.h"

namespace plumeta {

// The pad model's parameters from the pad control's INI file.

void SignCaptureForm::SetTabletModel2() {}

}  // namespace plumeta
