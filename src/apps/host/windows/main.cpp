// plumeta-host.exe: the reference host on Windows, one signing through a COM server.
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "WindowsReferenceHost.h"

namespace {

// Printed on stdout for --help, and on stderr after every command-line error together with the
// reason.
constexpr const char* kUsage =
    "usage: plumeta-host [--build NAME] [--timeout SECONDS] [--out DIR] [--content TEXT]\n"
    "                    [--annotation TEXT] [--document-hash HASH]\n"
    "       plumeta-host --help\n"
    "Drives one signing through a registered COM server: creates an object, opens the\n"
    "pad, shows the capture window, waits for the signer, fetches the signature,\n"
    "exports a signature file, loads it back and ends the object.\n"
    "  --build NAME          the server build (default PlumetaZEVDevice2018_2)\n"
    "  --timeout SECONDS     how long to wait for the signer (1 to 3600, default 120)\n"
    "  --out DIR             where the results go (default C:\\Tavex\\Signed)\n"
    "  --content TEXT        the text shown on the pad's LCD\n"
    "  --annotation TEXT     the annotation text\n"
    "  --document-hash HASH  the hash the signature file is bound to (default: the\n"
    "                        SHA-256 of the content text)\n"
    "Exit status: 0 signed, 1 not signed, 2 for a bad command line.\n";

int Bad(const std::string& what) {
  std::fprintf(stderr, "plumeta-host: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// Each wchar_t is cut down to one char, so characters above 255 lose their high bits; the result
// is used only in error messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

int main() {
  int argc = 0;
  // CommandLineToArgvW splits the wide command line, and argv[0] is the program, so parsing starts
  // at 1.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  plumeta::host::WindowsHostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::wstring word = argv[i];
    if (word == L"--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Every option other than --help takes the next word as its value, so "plumeta-host foo bar"
    // ends with "unknown option: foo", and a lone last word ends with status 2.
    if (i + 1 >= argc)
      return Bad(Narrow(word) + (word.starts_with(L"--") ? " needs a value" : ": unexpected"));
    const std::wstring value = argv[++i];
    if (word == L"--build") {
      options.edition = plumeta::editions::Find(plumeta::String(value.begin(), value.end()));
      if (!options.edition) return Bad("unknown build: " + Narrow(value));
    } else if (word == L"--timeout") {
      wchar_t* end = nullptr;
      const long seconds = std::wcstol(value.c_str(), &end, 10);
      // wcstol stops at the first non-digit, so "30s" leaves *end on 's' and is refused; "90"
      // gives 90, while "0" and "3601" fall outside the range.
      if (value.empty() || *end != L'\0' || seconds < 1 || seconds > 3600)
        return Bad("--timeout takes 1 to 3600 seconds: " + Narrow(value));
      options.timeout_s = static_cast<int>(seconds);
    } else if (word == L"--out") {
      options.out = value;
    } else if (word == L"--content") {
      options.content = value;
    } else if (word == L"--annotation") {
      options.annotation = value;
    } else if (word == L"--document-hash") {
      options.document_hash = value;
    } else {
      return Bad("unknown option: " + Narrow(word));
    }
  }
  // RunSigning needs a single-threaded apartment; if that cannot be had, the exit status is 1, the
  // same as not signed.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  const int status = plumeta::host::RunSigning(options, stdout);
  CoUninitialize();
  return status;
}
