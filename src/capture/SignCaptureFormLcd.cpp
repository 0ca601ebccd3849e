#include "capture/SignCaptureForm.h"

namespace plumeta {

// LCD output, the clear state and the LCD buttons of the window.

void SignCaptureForm::LCDWriteString(std::int16_t, std::int16_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, const String&) {}

void SignCaptureForm::LCDRefresh(std::int16_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void SignCaptureForm::ClearLCD() {}

void SignCaptureForm::InitLcdBtnDims() {}

void SignCaptureForm::LCDButtonShow(std::int16_t) {}

void SignCaptureForm::LCDButtonHide(std::int16_t) {}

void SignCaptureForm::ResetAfterDisconnect() {}

}  // namespace plumeta
