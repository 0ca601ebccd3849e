#pragma once

#include <cstdint>

#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"
#include "support/LcdText.h"
#include "support/SmallArithmetic.h"

namespace plumeta::testing_support {

// Lays a loaded capture window out as the device class does once it has
// opened a pad with an LCD: the LCD size read from the window's pad control,
// the LCD buttons on, the annotation font 8 % of the LCD height (12 to 28),
// the four LCD buttons and the signing area laid out (nothing drawn yet).
inline void LayOutForOpenedLcdPad(GlobalVars& globals, SignCaptureForm& window) {
  const std::int32_t size = window.Scrivex1()->LcdSize();
  globals.g_HasLcd = size != 0;
  globals.g_LcdXSize = Lo16BitsOfLong(size);
  globals.g_LcdYSize = Hi16BitsOfLong(size);
  globals.g_LcdButtonsEnabled = true;
  std::int32_t font = Min(Max((globals.g_LcdYSize * 8) / 100, 12), 28);
  window.SetAnnotationFontHeight(font);
  window.InitLcdBtnDims();
}

}  // namespace plumeta::testing_support
