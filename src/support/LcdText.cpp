/*
 * Measures text on the pad's LCD and takes text apart word by word. Width and height both come
 * from one GetLCDStringSize call on the pad control. That call packs the two sizes into one 32-bit
 * number, and the 16-bit helpers take it apart. GrabNextWord edits its text in place, so a caller
 * can take words off the front one after another.
 */
#include "support/LcdText.h"

#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

namespace {
std::int32_t MeasuredSize(GlobalVars& globals, const ObjectRef& pad, const String& text,
                          const char16_t* label) {
  Procedure p = Begin(globals, modules::kGlobalVars, label);
  std::int32_t packed = 0;
  // A failed call is reported by the step and gives 0, so width and height both read 0. For
  // example, packed 0x00100040 gives width 64 and height 16.
  if (!p.Step(10, [&] { packed = CLng(CallByName(pad, u"GetLCDStringSize", {text})); })) return 0;
  return packed;
}

bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::int32_t TextWidthOnLCD(GlobalVars& globals, const ObjectRef& pad, const String& text) {
  return Lo16BitsOfLong(MeasuredSize(globals, pad, text, u"TextWidthOnLCD"));
}

std::int32_t TextHeightOnLCD(GlobalVars& globals, const ObjectRef& pad, const String& text) {
  return Hi16BitsOfLong(MeasuredSize(globals, pad, text, u"TextHeightOnLCD"));
}

std::int32_t Hi16BitsOfLong(std::int32_t value) {
  // Shifting the unsigned form stops the sign bit from spreading, so -1 gives 65535.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFFu);
}

std::int32_t Lo16BitsOfLong(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

String GrabNextWord(String& text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlankOrTab(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !IsBlankOrTab(text[end]) && text[end] != u'\n') ++end;
  String word = text.substr(start, end - start);
  // For example, "  ab\tcd" gives "ab" and leaves "cd". "ab\ncd" gives "ab" and leaves "\ncd". A
  // text that starts with a line feed gives an empty word and is left unchanged.
  if (end < text.size() && IsBlankOrTab(text[end])) ++end;
  text.erase(0, end);
  return word;
}

String TabStr() { return String(1, u'\t'); }
String CrStr() { return String(1, u'\r'); }
String LfStr() { return String(1, u'\n'); }

}  // namespace plumeta
