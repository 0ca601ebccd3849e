#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "automation/Text.h"

namespace plumeta::testing_support {

// Returns the path of a file in the folder of the running test program.
inline std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// A fresh folder in the temporary folder for one test case, removed with
// everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    static unsigned counter = 0;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::filesystem::path(temp) /
            ("plumeta-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder's Windows path, ending with a separator.
  String WithSeparator() const {
    const std::wstring wide = path_.wstring() + L"\\";
    return String(wide.begin(), wide.end());
  }
  // The same in the ANSI code page.
  std::string AnsiWithSeparator() const { return path_.string() + "\\"; }

 private:
  std::filesystem::path path_;
};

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
