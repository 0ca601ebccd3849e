#pragma once

#include <string>
#include <string_view>

#include "automation/Text.h"

namespace plumeta::adapters {

// Returns the program's text as the wide string the W functions take
// (wchar_t holds UTF-16 code units on Windows).
inline std::wstring Wide(StringView text) { return std::wstring(text.begin(), text.end()); }

// Returns a wide string of Windows as the program's text.
inline String FromWide(std::wstring_view text) { return String(text.begin(), text.end()); }

}  // namespace plumeta::adapters
