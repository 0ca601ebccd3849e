#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "automation/Text.h"

namespace plumeta::adapters {

// Returns the program's text as the wide string the W functions take
// (wchar_t holds UTF-16 code units on Windows).
inline std::wstring Wide(StringView text) { return std::wstring(text.begin(), text.end()); }

// Returns a wide string of Windows as the program's text.
inline String FromWide(std::wstring_view text) { return String(text.begin(), text.end()); }

// Returns a wide string of Windows in UTF-8, as WideCharToMultiByte gives it
// (a lone surrogate becomes U+FFFD).
inline std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
  return out;
}

}  // namespace plumeta::adapters
