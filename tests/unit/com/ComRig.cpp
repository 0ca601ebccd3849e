/*
 * Support code for COM tests. It finds files next to the test program, starts child programs and
 * waits on them with a timeout, and flattens registry subtrees under HKLM Software\Classes into
 * maps for comparison. It also counts running processes by executable name and waits for them to
 * exit while pumping messages. ComEnvironment opens a single-threaded apartment and registers each
 * distinct host kit type library machine-wide before any test; TearDown closes the apartment.
 */
#include "ComRig.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <set>
#include <vector>

#include "adapters/win32/com/ComRegistration.h"

namespace plumeta::testing_support {

// Keeps the directory with its trailing separator. If there is no separator, npos + 1 wraps to 0,
// so only the name is returned.
std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Returns the process handle for the caller to close, or nullptr if the start fails. The thread
// handle is closed at once.
HANDLE StartProgram(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command-line buffer, so it gets a writable copy.
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Returns the exit code, or -1 if the program could not start or timed out. A timed-out process is
// terminated with code 1 and given up to 5 seconds to end.
int RunProgram(const std::wstring& command_line, DWORD timeout_ms) {
  const HANDLE process = StartProgram(command_line);
  if (!process) return -1;
  int code = -1;
  if (WaitForSingleObject(process, timeout_ms) == WAIT_OBJECT_0) {
    DWORD exit_code = 0;
    GetExitCodeProcess(process, &exit_code);
    code = static_cast<int>(exit_code);
  } else {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
  }
  CloseHandle(process);
  return code;
}

namespace {

// Flattens into "path|name" entries, with "path|" mapped to "key" for the key itself. A value
// becomes its type number, a colon, then either its text or each byte in decimal with a trailing
// comma. For example, a REG_DWORD 1 becomes "4:1,0,0,0,".
void ReadTree(HKEY key, const std::wstring& path, std::map<std::wstring, std::wstring>& out) {
  out[path + L"|"] = L"key";
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD name_size = 512;
    DWORD type = 0;
    BYTE data[4096];
    DWORD data_size = sizeof data;
    const LSTATUS status = RegEnumValueW(key, i, name, &name_size, nullptr, &type, data, &data_size);
    if (status != ERROR_SUCCESS) break;
    std::wstring text = std::to_wstring(type) + L":";
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      // Stored strings include their terminating NULs, which are stripped here.
      std::wstring value(reinterpret_cast<const wchar_t*>(data), data_size / sizeof(wchar_t));
      while (!value.empty() && value.back() == L'\0') value.pop_back();
      text += value;
    } else {
      for (DWORD b = 0; b < data_size; ++b) text += std::to_wstring(data[b]) + L",";
    }
    out[path + L"|" + std::wstring(name, name_size)] = text;
  }
  // Subkey names are collected before any is opened. One that cannot be opened is skipped without
  // an entry.
  std::vector<std::wstring> children;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD name_size = 512;
    if (RegEnumKeyExW(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.emplace_back(name, name_size);
  }
  for (const std::wstring& child : children) {
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    ReadTree(sub, path + L"\\" + child, out);
    RegCloseKey(sub);
  }
}

}  // namespace

// The map is empty if the key is missing. The root path is empty, so entries read "|name" or
// "\child|name".
std::map<std::wstring, std::wstring> ClassesTree(const std::wstring& key) {
  std::map<std::wstring, std::wstring> out;
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + key).c_str(), 0, KEY_READ, &handle) !=
      ERROR_SUCCESS)
    return out;
  ReadTree(handle, L"", out);
  RegCloseKey(handle);
  return out;
}

bool ClassesKeyExists(const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + key).c_str(), 0, KEY_READ, &handle) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

// Matches the executable name case-insensitively. Returns 0 if no snapshot can be taken.
int ProcessCount(const std::wstring& file_name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, file_name.c_str()) == 0) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// Polls every 50 ms. Returns true as soon as no such process runs, and false once the deadline
// passes.
bool WaitUntilNoProcess(const std::wstring& file_name, DWORD timeout_ms) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    if (ProcessCount(file_name) == 0) return true;
    if (GetTickCount64() >= end) return false;
    // Keep the apartment's messages going meanwhile.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(50);
  }
}

std::wstring Wide(StringView text) { return std::wstring(text.begin(), text.end()); }

std::wstring ServerProgram(const Edition& e) { return BesideThisProgram(Wide(e.deliverable) + L".exe"); }

std::wstring HostKitFile(const Edition& e) {
  return BesideThisProgram(L"hostkit\\" + Wide(e.host_kit_library) + L".tlb");
}

// Editions that share a host kit file register it once. The first failed registration stops the
// setup.
void ComEnvironment::SetUp() {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  std::set<std::wstring> done;
  for (const Edition* e : editions::All()) {
    const std::wstring file = HostKitFile(*e);
    if (!done.insert(file).second) continue;
    ASSERT_EQ(com::RegisterHostKit(file, com::RegistrationScope::kMachine), S_OK)
        << ToUtf8(e->host_kit_library);
  }
}

void ComEnvironment::TearDown() { CoUninitialize(); }

}  // namespace plumeta::testing_support
