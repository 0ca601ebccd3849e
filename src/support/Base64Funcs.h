#pragma once

// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks) between
// byte arrays and text, and the one-byte-per-character mapping between text
// and bytes. Failures are reported through ErrBox (source `Base64Funcs`, one
// blank) and the routine goes on with its next step.

#include <cstdint>

#include "automation/ByteArray.h"
#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta {

struct GlobalVars;

// Returns the base64 text of every element of the array as a String variant.
// An array that was never allocated is reported (error 9, statement 10) and
// gives an Empty variant; an allocated array without elements gives "".
Variant Base64Encode(GlobalVars& globals, const ByteArray& i_Bytes);

// Returns the base64 text of the first `i_Count` elements, counted from the
// array's lower bound. A count below 0 or beyond the array's elements is
// reported once (error 9, statement 40) and gives the empty text.
String Base64Encode2(GlobalVars& globals, const ByteArray& i_Bytes, std::int32_t i_Count);

// Returns the bytes of base64 text (lower bound 0). Every trailing "=" is
// dropped and a last group of two or three characters yields one or two bytes.
// A length that is no multiple of 4 and each illegal character are reported
// with error -2147221504; decoding does not stop there: every failing step is
// reported and skipped, and the result holds what the other steps wrote.
ByteArray Base64Decode(GlobalVars& globals, StringView i_Text);

// Returns one byte per UTF-16 code unit: the unit itself below 256, else 63 ("?").
ByteArray ConvertStringToBytes(GlobalVars& globals, StringView i_Text);

// Returns one character (U+0000 to U+00FF) per element of the array.
String ConvertBytesToString(GlobalVars& globals, const ByteArray& i_Bytes);

namespace Base64Funcs {

// Fills the encode and decode maps once per process; later calls do nothing.
void Init(GlobalVars& globals);

// Returns whether the maps have been filled.
bool MapsReady();

// Decodes as Base64Decode does, but always statement by statement (the way
// text with errors is decoded); for tests that compare it with the fast path.
ByteArray DecodeStepByStep(GlobalVars& globals, StringView i_Text);

}  // namespace Base64Funcs

}  // namespace plumeta
