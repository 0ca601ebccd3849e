#pragma once

#include <cstdint>

#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta {

struct GlobalVars;

// Returns the width in LCD pixels of a text in the pad's current LCD font
// (the low 16 bits of the pad's GetLCDStringSize). A failure (no pad control,
// a control without that member, an answer that is no 32-bit number) is shown
// in a plain box and gives 0.
std::int32_t TextWidthOnLCD(GlobalVars& globals, const ObjectRef& pad, const String& text);

// Returns the height in LCD pixels of a text, as TextWidthOnLCD does for the width.
std::int32_t TextHeightOnLCD(GlobalVars& globals, const ObjectRef& pad, const String& text);

// Returns bits 16 to 31 of a value (0 to 65535).
std::int32_t Hi16BitsOfLong(std::int32_t value);

// Returns bits 0 to 15 of a value (0 to 65535).
std::int32_t Lo16BitsOfLong(std::int32_t value);

// Takes the next word off the front of a text: leading blanks and tabs are
// dropped, a blank or tab that ends the word is consumed, a line feed that
// ends it stays at the front of the text.
String GrabNextWord(String& text);

// Texts of one control character each.
String TabStr();
String CrStr();
String LfStr();

}  // namespace plumeta
