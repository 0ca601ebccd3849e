#pragma once

// ProgramRun.h on Windows (included from there): runs a program with
// CreateProcess, its standard output and error going to files, and reads back
// the whole 32-bit exit code.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace plumeta::testing {

// Returns the bytes of a file with each CR LF read as LF; a lone LF, which a
// Windows console program does not write, shows as "<LF>".
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string raw = bytes.str();
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) {
      text += "<LF>";
      continue;
    }
    text.push_back(raw[i]);
  }
  return text;
}

// Returns an argument quoted so that the C run-time reads it back unchanged.
inline std::wstring Quoted(const std::string& arg) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// Runs the program (a bare file name is looked for beside the test program)
// with argv[0] = argv0 and the arguments, with the variable `name` set to
// `value` (or removed when there is none), and waits for it.
inline ProgramResult RunProgram(const std::string& program, const std::string& argv0,
                                const std::vector<std::string>& args, const std::string& name,
                                const std::optional<std::string>& value, const TempFolder& temp) {
  std::wstring path(program.begin(), program.end());
  if (path.find_first_of(L"\\/") == std::wstring::npos) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring me(self);
    path = me.substr(0, me.find_last_of(L"\\/") + 1) + path;
  }
  std::wstring line = Quoted(argv0);
  for (const std::string& arg : args) line += L" " + Quoted(arg);

  // The environment of this process, less `name`, plus name=value.
  const std::wstring wname(name.begin(), name.end());
  std::wstring block;
  wchar_t* strings = ::GetEnvironmentStringsW();
  for (const wchar_t* e = strings; *e; e += wcslen(e) + 1) {
    const std::wstring entry(e);
    if (_wcsnicmp(entry.c_str(), (wname + L"=").c_str(), wname.size() + 1) != 0) block += entry + L'\0';
  }
  ::FreeEnvironmentStringsW(strings);
  if (value) block += wname + L"=" + std::wstring(value->begin(), value->end()) + L'\0';
  block += L'\0';

  // Files of their own for each run: Windows may hold a finished child's
  // handles a little longer.
  static unsigned run = 0;
  ++run;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const auto outPath = temp.Path() / ("stdout-" + std::to_string(run) + ".txt");
  const auto errPath = temp.Path() / ("stderr-" + std::to_string(run) + ".txt");
  HANDLE out = ::CreateFileW(outPath.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err = ::CreateFileW(errPath.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION started{};
  ProgramResult result;
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) return result;
  const BOOL ok = ::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                                   CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr,
                                   &startup, &started);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!ok) return result;
  ::WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(started.hProcess, &code);
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  result.exitStatus = static_cast<std::int32_t>(code);
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  return result;
}

}  // namespace plumeta::testing
