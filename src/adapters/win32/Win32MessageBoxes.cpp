/*
 * Shows message boxes through MessageBoxW. In an unattended session they go instead to
 * UnattendedMessageBoxes, backed by the Windows file system and clock, a log file and standard
 * error. MakeWin32MessageBoxes chooses between the two, and environment variables can force
 * unattended mode, set the log folder and pick the yes/no answer.
 */
#include "adapters/win32/Win32MessageBoxes.h"

#include <windows.h>

#include <iostream>
#include <string>

#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32Clock.h"
#include "adapters/win32/Win32FileSystem.h"
#include "support/UnattendedMessageBoxes.h"

namespace plumeta::adapters {
namespace {

// Returns an environment variable's value; empty when it is not set.
String Environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  // A size of 0 means the variable is not set; otherwise the size includes the terminating NUL.
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  // The second call returns the length without the NUL. A result that is not below size means the
  // value changed between the calls, and then an empty string is returned.
  value.resize(length < size ? length : 0);
  return FromWide(value);
}

// The services the unattended boxes use, built before the boxes themselves.
struct UnattendedServices {
  // This base is listed first, so these members exist before UnattendedMessageBoxes is given
  // references to them.
  Win32FileSystem files;
  Win32Clock clock;
};

// The unattended boxes with the Windows file system and clock of their own.
class Win32UnattendedBoxes final : private UnattendedServices, public UnattendedMessageBoxes {
 public:
  Win32UnattendedBoxes(const String& app_title, String log_file, bool answer_yes)
      : UnattendedMessageBoxes(app_title, files, std::move(log_file), clock, std::cerr, answer_yes) {}
};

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

bool IsUnattendedSession() {
  if (Environment(L"PLUMETA_UNATTENDED") == u"1") return true;
  USEROBJECTFLAGS flags{};
  // A window station without WSF_VISIBLE has no visible desktop. If the flags cannot be read, the
  // session counts as attended.
  if (::GetUserObjectInformationW(::GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr))
    return (flags.dwFlags & WSF_VISIBLE) == 0;
  return false;
}

String UnattendedLogPath() {
  // With PLUMETA_ROOT set to C:\run, the log is C:\run\messagebox.log; with neither variable set,
  // it is just messagebox.log.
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
    // Only a PLUMETA_ANSWER of yes, in any case, answers yes; unset or any other value answers no.
    const bool yes = EqualsIgnoreCase(Environment(L"PLUMETA_ANSWER"), u"yes");
    return std::make_unique<Win32UnattendedBoxes>(app_title, UnattendedLogPath(), yes);
  }
  return std::make_unique<Win32MessageBoxes>(app_title);
}

}  // namespace plumeta::adapters
