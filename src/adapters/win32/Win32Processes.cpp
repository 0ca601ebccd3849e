/*
 * Starts a windowless child with CreateProcessW and wraps its process handle in a Win32Child. The
 * wrapper waits for the process, kills it and reads its exit code, and closes the handle when
 * destroyed.
 */
#include "adapters/win32/Win32Processes.h"

#include <windows.h>

#include <string>

#include "adapters/win32/WideText.h"

namespace plumeta::adapters {
namespace {

// A child started by CreateProcess; its process handle is closed with it.
class Win32Child : public ChildProcess {
 public:
  explicit Win32Child(HANDLE process) : process_(process) {}
  ~Win32Child() override { ::CloseHandle(process_); }
  Win32Child(const Win32Child&) = delete;
  Win32Child& operator=(const Win32Child&) = delete;

  void Wait() override { ::WaitForSingleObject(process_, INFINITE); }

  // A negative time-out must not reach Windows, where -1 means INFINITE.
  bool WaitFor(std::int32_t milliseconds) override {
    const DWORD wait = milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0;
    return ::WaitForSingleObject(process_, wait) == WAIT_OBJECT_0;
  }

  void Kill() override {
    // A child that has already ended is left alone, so its own exit code stays readable.
    if (::WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) return;
    ::TerminateProcess(process_, static_cast<UINT>(-1));
    Wait();
    // Set after the wait, so ExitCode reports -1 rather than the termination code.
    killed_ = true;
  }

  std::int32_t ExitCode() override {
    // Waiting first means the code is never read while the child still runs.
    Wait();
    DWORD code = 0;
    if (killed_ || !::GetExitCodeProcess(process_, &code)) return -1;
    return static_cast<std::int32_t>(code);
  }

 private:
  HANDLE process_;
  bool killed_ = false;
};

}  // namespace

std::unique_ptr<ChildProcess> Win32Processes::Start(StringView program_path, StringView command_line) {
  // Windows reads a wide string only up to a NUL, so a NUL inside either text would cut it short.
  if (program_path.empty() || program_path.find(u'\0') != StringView::npos ||
      command_line.find(u'\0') != StringView::npos) {
    return nullptr;
  }
  const std::wstring program = Wide(program_path);
  std::wstring line = Wide(command_line);  // CreateProcessW may write into it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &started)) {
    return nullptr;
  }
  ::CloseHandle(started.hThread);
  // Only the process handle is kept; the thread handle is not needed.
  return std::make_unique<Win32Child>(started.hProcess);
}

}  // namespace plumeta::adapters
