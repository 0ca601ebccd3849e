// plumeta-setup.exe: prepares a Windows machine for the servers without
// touching what is there: the pad control's INI file and folder with the
// port finder and our D2XX library, the log and image folder, on request the
// signing settings of every edition and the host kit's type libraries.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "adapters/win32/WideText.h"
#include "adapters/win32/com/ComRegistration.h"
#include "pad/ShippedPadIni.h"
#include "support/Edition.h"

namespace {

namespace fs = std::filesystem;
using plumeta::adapters::Utf8;

constexpr const char* kUsage =
    "usage: plumeta-setup [--signing-settings] [--host-kit DIR]\n"
    "       plumeta-setup --help\n"
    "Prepares this machine for the servers without touching what is there: the pad\n"
    "control's INI file (C:\\WINDOWS\\Scrivex.ini), its folder with the port finder\n"
    "and the D2XX library (C:\\WINDOWS\\Scrivex), and the log and image folder\n"
    "(C:\\Tavex\\Temp).\n"
    "  --signing-settings  also give every edition's settings what a person needs to\n"
    "                      sign on the virtual pad: LCDButtons \"1\", LCDSigLine \"1\",\n"
    "                      HideCapWin \"0\"; a value that is there already stays\n"
    "  --host-kit DIR      register the host kit's type libraries (*.tlb) in DIR, as a\n"
    "                      host's installer does (the machine's classes when elevated,\n"
    "                      else the user's)\n"
    "Exit status: 0 when the machine is ready, 1 when something could not be made, 2\n"
    "for a bad command line.\n";

// The signing settings: name and text.
constexpr const wchar_t* kSigningSettings[][2] = {
    {L"LCDButtons", L"1"}, {L"LCDSigLine", L"1"}, {L"HideCapWin", L"0"}};

fs::path OwnFolder() {
  // GetModuleFileNameW returns the buffer size when the path was cut short, so n < size means the
  // path is whole; the buffer doubles from MAX_PATH (260 to 520 to 1040 ...) until it fits. A
  // failure (n == 0) gives an empty folder.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return fs::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

// A problem does not stop the run: later steps still run and report, and ok only records that some
// step failed.
struct Report {
  int made = 0;
  bool ok = true;
  void Made(const std::string& what) {
    std::printf("created %s\n", what.c_str());
    ++made;
  }
  void Problem(const std::string& what) {
    std::fprintf(stderr, "plumeta-setup: %s\n", what.c_str());
    ok = false;
  }
};

void Folder(const fs::path& folder, Report& report) {
  std::error_code ec;
  // A folder that is already there counts as neither made nor a problem; a plain file under that
  // name makes create_directories fail, and that is reported.
  if (fs::is_directory(folder, ec)) return;
  if (fs::create_directories(folder, ec)) {
    report.Made(Utf8(folder.wstring()));
  } else {
    report.Problem("cannot make " + Utf8(folder.wstring()) + ": " + ec.message());
  }
}

void CopyWhenMissing(const fs::path& from, const fs::path& to, Report& report) {
  std::error_code ec;
  // An existing target is never overwritten; when exists itself fails, the copy is still attempted
  // and its own error is reported.
  if (fs::exists(to, ec)) return;
  if (fs::copy_file(from, to, ec)) {
    report.Made(Utf8(to.wstring()));
  } else {
    report.Problem("cannot copy " + Utf8(from.wstring()) + " to " + Utf8(to.wstring()) + ": " + ec.message());
  }
}

void WriteWhenMissing(const fs::path& file, std::string_view bytes, Report& report) {
  std::error_code ec;
  if (fs::exists(file, ec)) return;
  const fs::path temporary = file.wstring() + L".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      report.Problem("cannot write " + Utf8(file.wstring()));
      return;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    report.Problem("cannot write " + Utf8(file.wstring()) + ": " + ec.message());
  } else {
    report.Made(Utf8(file.wstring()));
  }
}

// The settings key below HKEY_LOCAL_MACHINE with one backslash at each separator.
std::wstring SettingsKey(const plumeta::Edition& e) {
  std::wstring key(e.settings_key.begin(), e.settings_key.end());
  // This has the same effect as the pair collapse on Linux: each doubled separator in the stored
  // key becomes one, as the registry API expects.
  for (std::size_t at = key.find(L"\\\\"); at != std::wstring::npos; at = key.find(L"\\\\", at + 1))
    key.erase(at, 1);
  return key;
}

void SigningSettings(Report& report) {
  std::set<std::wstring> done;
  for (const plumeta::Edition* e : plumeta::editions::All()) {
    const std::wstring key_path = SettingsKey(*e);
    // Editions that share a key are handled once.
    if (!done.insert(key_path).second) continue;
    HKEY key = nullptr;
    // The key is opened or created under HKEY_LOCAL_MACHINE, which needs the right to write there;
    // a failure is reported and the next key is still tried.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
      report.Problem("cannot open HKEY_LOCAL_MACHINE\\" + Utf8(key_path));
      continue;
    }
    for (const auto& [name, text] : kSigningSettings) {
      // A value that already exists, of any type, is left alone; only missing names are set.
      if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) continue;
      // REG_SZ sizes count the terminating null: "1" takes (1 + 1) * 2 = 4 bytes.
      const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
      if (RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS) {
        std::printf("set HKEY_LOCAL_MACHINE\\%s\\%s=%s\n", Utf8(key_path).c_str(), Utf8(name).c_str(),
                    Utf8(text).c_str());
        // Values that are set count as made, so the summary says "ready" rather than "nothing to
        // do".
        ++report.made;
      } else {
        report.Problem("cannot set HKEY_LOCAL_MACHINE\\" + Utf8(key_path) + "\\" + Utf8(name));
      }
    }
    RegCloseKey(key);
  }
}

void HostKit(const fs::path& folder, Report& report) {
  std::error_code ec;
  int found = 0;
  // Only the folder itself is searched, not the folders inside it; if the folder cannot be opened,
  // ec is set and the loop does nothing.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() != L".tlb") continue;
    ++found;
    const HRESULT hr =
        plumeta::com::RegisterHostKit(entry.path().wstring(), plumeta::com::ScopeOfThisProcess());
    if (SUCCEEDED(hr)) {
      std::printf("registered %s\n", Utf8(entry.path().wstring()).c_str());
      ++report.made;
    } else {
      report.Problem("cannot register " + Utf8(entry.path().wstring()));
    }
  }
  // A missing folder, or one with no *.tlb in it, is a problem, even when every other step
  // succeeded.
  if (ec || found == 0) report.Problem("no type library in " + Utf8(folder.wstring()));
}

int Bad(const std::string& what) {
  std::fprintf(stderr, "plumeta-setup: %s\n%s", what.c_str(), kUsage);
  return 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  bool signing_settings = false;
  std::wstring host_kit;
  for (int i = 1; i < argc; ++i) {
    const std::wstring word = argv[i];
    if (word == L"--help" || word == L"-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (word == L"--signing-settings") {
      signing_settings = true;
    } else if (word == L"--host-kit") {
      // The value must be a non-empty next word, so "--host-kit" at the end is refused with status
      // 2.
      if (i + 1 >= argc || argv[i + 1][0] == L'\0') return Bad("--host-kit needs a value");
      host_kit = argv[++i];
    } else {
      return Bad((word.starts_with(L"-") ? "unknown option: " : "unexpected argument: ") + Utf8(word));
    }
  }
  wchar_t windows[MAX_PATH];
  // Without the Windows folder nothing can be placed, so the run ends with status 1 before
  // anything is made.
  if (!GetWindowsDirectoryW(windows, MAX_PATH)) return 1;
  Report report;
  const fs::path pad_folder = fs::path(windows) / L"Scrivex";
  WriteWhenMissing(fs::path(windows) / L"Scrivex.ini", plumeta::pad::ShippedPadIni(), report);
  Folder(pad_folder, report);
  // The pad folder is made first so that the copies have a folder to land in; the port finder and
  // the D2XX library come from beside this program.
  for (const wchar_t* file : {L"Zolnar.exe", L"d2xx.dll"})
    CopyWhenMissing(OwnFolder() / file, pad_folder / file, report);
  // The fixed log and image folder does not depend on the Windows folder.
  Folder(L"C:\\Tavex\\Temp", report);
  if (signing_settings) SigningSettings(report);
  if (!host_kit.empty()) HostKit(host_kit, report);
  if (!report.ok) {
    std::puts("machine: incomplete");
    return 1;
  }
  std::puts(report.made == 0 ? "machine: ready, nothing to do" : "machine: ready");
  return 0;
}
