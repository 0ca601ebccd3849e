#include "adapters/win32/Win32MessageBoxes.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "formats/MessageBoxLine.h"
#include "adapters/win32/WideText.h"

namespace plumeta::adapters {
namespace {

// Returns an environment variable's value; empty when it is not set.
String Environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return FromWide(value);
}

}  // namespace

void Win32MessageBoxes::ShowPlain(const String& text) {
  ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(app_title_).c_str(), MB_OK | MB_TASKMODAL);
}

void Win32MessageBoxes::ShowWarning(const String& title, const String& text) {
  ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

bool Win32MessageBoxes::AskYesNo(const String& text) {
  return ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(app_title_).c_str(),
                       MB_YESNO | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) == IDYES;
}

void Win32UnattendedMessageBoxes::ShowPlain(const String& text) { Record("plain", app_title_, text, ""); }

void Win32UnattendedMessageBoxes::ShowWarning(const String& title, const String& text) {
  Record("warning", title, text, "");
}

bool Win32UnattendedMessageBoxes::AskYesNo(const String& text) {
  const bool yes = answer_.Next();
  Record("question", app_title_, text, yes ? "Yes" : "No");
  return yes;
}

void Win32UnattendedMessageBoxes::Record(const char* kind, const String& title, const String& text,
                                         const char* answer) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const DateTime stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  const std::string line = MessageBoxLine(stamp, kind, title, text, answer);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  const std::wstring log = Wide(log_file_);
  const std::size_t cut = log.find_last_of(L"\\/");
  if (cut != std::wstring::npos) ::CreateDirectoryW(log.substr(0, cut).c_str(), nullptr);
  const HANDLE file = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;  // the stderr line stands alone
  DWORD written = 0;
  ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  ::CloseHandle(file);
}

bool IsUnattendedSession() {
  if (Environment(L"PLUMETA_UNATTENDED") == u"1") return true;
  USEROBJECTFLAGS flags{};
  if (::GetUserObjectInformationW(::GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr))
    return (flags.dwFlags & WSF_VISIBLE) == 0;
  return false;
}

String UnattendedLogPath() {
  String folder = Environment(L"PLUMETA_ROOT");
  if (folder.empty()) {
    folder = Environment(L"LOCALAPPDATA");
    if (!folder.empty()) folder += u"\\Plumeta";
  }
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  return folder + u"messagebox.log";
}

std::unique_ptr<MessageBoxes> MakeWin32MessageBoxes(const String& app_title) {
  if (IsUnattendedSession()) {
    const bool yes = EqualsIgnoreCase(Environment(L"PLUMETA_ANSWER"), u"yes");
    return std::make_unique<Win32UnattendedMessageBoxes>(app_title, UnattendedLogPath(), yes);
  }
  return std::make_unique<Win32MessageBoxes>(app_title);
}

}  // namespace plumeta::adapters
