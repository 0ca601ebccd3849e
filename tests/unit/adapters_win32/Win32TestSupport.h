#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "automation/Text.h"
#include "helpers/TempFolder.h"

namespace plumeta::testing_support {

// Returns the path of a file in the folder of the running test program.
inline std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// The folder's Windows path, ending with a separator.
inline String WithSeparator(const TempFolder& folder) {
  const std::wstring wide = folder.Path().wstring() + L"\\";
  return String(wide.begin(), wide.end());
}
// The same in the ANSI code page.
inline std::string AnsiWithSeparator(const TempFolder& folder) { return folder.Path().string() + "\\"; }

// Sets an environment variable of the process for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const wchar_t* name, const wchar_t* value) : name_(name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size > 0) {
      had_ = true;
      old_.assign(size, L'\0');
      old_.resize(::GetEnvironmentVariableW(name, old_.data(), size));
    }
    ::SetEnvironmentVariableW(name, value);
  }
  ~ScopedEnv() { ::SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::wstring name_, old_;
  bool had_ = false;
};

}  // namespace plumeta::testing_support
