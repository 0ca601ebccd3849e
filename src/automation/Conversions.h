#pragma once

#include <cstdint>

#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta {

// Conversions with the automation run-time's semantics. Each throws
// AutomationError 13 (type mismatch) for a value that cannot be read as the
// target kind and 6 (overflow) for a number outside its range.

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// Returns the value as a 16-bit Integer (numbers rounded half to even).
std::int16_t CInt(const Variant& value);

// Returns the value as a 32-bit Long (numbers rounded half to even).
std::int32_t CLng(const Variant& value);

// Returns the value as a Single.
float CSng(const Variant& value);

// Returns the value as a Double.
double CDbl(const Variant& value);

// Returns the value as a Boolean: a number is True when it is not 0, a text
// must read "True" or "False" (any case) or be a number.
bool CBool(const Variant& value);

// Returns the text of a value: numbers in decimal (a Single with at most seven
// significant digits, a Double with fifteen), Booleans as "True"/"False", Empty as "".
String CStr(const Variant& value);

// Reads a whole text as a number: blanks around it are allowed, "." is the
// decimal point, an exponent and a "&H" hexadecimal form are accepted.
// Throws AutomationError 13 when the text is no number.
double TextToNumber(StringView text);

// Reads the leading number of a text: blanks, tabs and line feeds are skipped
// wherever they stand, "." is the decimal point, reading stops at the first
// character that cannot continue the number; 0 when there is no number.
double Val(StringView text);

// Returns the text of a Boolean: "True" or "False".
String BooleanText(bool value);

// Returns the text of a Single with at most seven significant digits.
String SingleText(float value);

// Returns the text of a Double with at most fifteen significant digits.
String DoubleText(double value);

}  // namespace plumeta
