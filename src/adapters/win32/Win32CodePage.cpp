/*
 * Converts between the program's UTF-16 text and the bytes of one Windows code page. Each
 * conversion makes a first call with no buffer to measure the result, then fills a buffer of that
 * size with a second call. When a conversion fails outright, each input unit becomes a question
 * mark.
 */
#include "adapters/win32/Win32CodePage.h"

#include <windows.h>

#include "adapters/win32/WideText.h"

namespace plumeta::adapters {
namespace {

// Returns whether the code page takes the "no best fit" flag and a default
// character (the UTF-7/8 pages and a few stateful ones take neither).
bool TakesDefaultCharacter(UINT code_page) {
  // CP_ACP is turned into the actual ANSI page number so that the exclusion list below checks a
  // real page.
  if (code_page == CP_ACP) code_page = ::GetACP();
  return code_page != CP_UTF8 && code_page != CP_UTF7 && code_page != 42 && code_page != 54936 &&
         !(code_page >= 50220 && code_page <= 50229) && !(code_page >= 57002 && code_page <= 57011);
}

}  // namespace

std::string Win32CodePage::FromUnicode(StringView text) {
  if (text.empty()) return {};
  const std::wstring wide = Wide(text);
  const bool fallback = TakesDefaultCharacter(code_page_);
  const DWORD flags = fallback ? WC_NO_BEST_FIT_CHARS : 0;
  const char* question = fallback ? "?" : nullptr;
  const int size = ::WideCharToMultiByte(code_page_, flags, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, question, nullptr);
  // Failure yields one '?' per UTF-16 unit, so the length of the input is kept.
  if (size <= 0) return std::string(text.size(), '?');
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(code_page_, flags, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        question, nullptr);
  return out;
}

String Win32CodePage::ToUnicode(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size =
      ::MultiByteToWideChar(code_page_, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  // Likewise, a failure gives one '?' per input byte.
  if (size <= 0) return String(bytes.size(), u'?');
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(code_page_, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), size);
  return FromWide(out);
}

}  // namespace plumeta::adapters
