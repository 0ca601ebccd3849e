/*
 * Reads the Windows command line, then registers or unregisters the server, prints usage or
 * version, or serves the edition's COM class object. A bad command line ends with status 2 before
 * COM is touched. Serving enters a single-threaded apartment, builds the platform, then the
 * globals, then the ComServer, and runs until the server returns.
 */
#include "WindowsServerMain.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "WindowsServerPlatform.h"
#include "adapters/win32/com/ComRegistration.h"
#include "adapters/win32/com/ComServer.h"
#include "device/PlumetaZEVDevice.h"
#include "formats/WindowsCommandLine.h"
#include "support/GlobalVars.h"

namespace plumeta::server {
namespace {

// Folds only ASCII A to Z, so option matching ignores case without depending on the locale.
std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

// Accepts plain decimal digits only. The seven-character cap keeps n at most 9999999 before the
// range check, so "0030" gives 30, while "", "+5", "0" and "3600001" fail.
bool ParseMs(const std::u16string& value, int& ms) {
  if (value.empty() || value.size() > 7) return false;
  long n = 0;
  for (char16_t c : value) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  if (n < 1 || n > 3600000) return false;
  ms = static_cast<int>(n);
  return true;
}

void Note(const Edition& edition, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ToUtf8(edition.deliverable).c_str(), text.c_str());
}

std::string Hex(HRESULT hr) {
  char text[16];
  // The cast prints the 32-bit pattern of a failing, negative HRESULT as eight hex digits; "0x",
  // eight digits and the terminator fit in the 16 bytes.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // GetModuleFileNameW returns the full buffer size when it had to truncate, so only n below the
    // size means the whole path fit. For example, a 300-character path first returns 260
    // (MAX_PATH); the buffer grows to 520 and the second call returns 300.
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

int Serve(const Edition& edition, const WindowsServerArguments& arguments) {
  // A failure here ends with status 1 and skips CoUninitialize, since nothing was entered.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    Note(edition, "cannot enter a single-threaded apartment");
    return 1;
  }
  int status = 0;
  {
    // The inner scope destroys server, globals and platform, in that order, before CoUninitialize.
    // The device factory captures globals by reference, which holds because globals is declared
    // before server and outlives it.
    WindowsServerPlatform platform(edition);
    GlobalVars globals(platform.Get(), edition);
    com::ComServer::Options options;
    options.activated = arguments.embedding;
    options.idle_exit_ms = arguments.idle_exit_ms;
    options.callback_timeout_ms = arguments.callback_timeout_ms;
    com::ComServer server(
        edition, [&globals] { return std::make_shared<PlumetaZEVDevice>(globals); }, options);
    const std::wstring program = ProgramPath();
    // Run is reached only when Start succeeded in serving the class object.
    const HRESULT hr = server.Start(program.c_str());
    if (FAILED(hr)) {
      Note(edition, "cannot serve the class object: " + Hex(hr));
      status = 1;
    } else {
      server.Run();
    }
  }
  CoUninitialize();
  return status;
}

}  // namespace

std::optional<WindowsServerArguments> ParseWindowsServerArguments(const std::vector<std::u16string>& arguments,
                                                                  std::string* error) {
  WindowsServerArguments parsed;
  auto fail = [&](const std::string& reason) -> std::optional<WindowsServerArguments> {
    if (error) *error = reason;
    return std::nullopt;
  };
  using Action = WindowsServerArguments::Action;
  bool action_given = false;
  // take lets at most one action through: a second action fails, even when it repeats the first.
  auto take = [&](Action action) {
    if (action_given) return false;
    parsed.action = action;
    action_given = true;
    return true;
  };
  for (const std::u16string& argument : arguments) {
    // Matching uses the lowered word, but messages quote the original argument as typed.
    const std::u16string word = Lower(argument);
    if (word == u"/regserver" || word == u"-regserver") {
      if (!take(Action::kRegister)) return fail("one of /regserver, /unregserver, --help, --version");
    } else if (word == u"/unregserver" || word == u"-unregserver") {
      if (!take(Action::kUnregister)) return fail("one of /regserver, /unregserver, --help, --version");
    } else if (word == u"--help" || word == u"-h" || word == u"/?") {
      if (!take(Action::kHelp)) return fail("one of /regserver, /unregserver, --help, --version");
    } else if (word == u"--version") {
      if (!take(Action::kVersion)) return fail("one of /regserver, /unregserver, --help, --version");
    } else if (word == u"-embedding" || word == u"/embedding") {
      parsed.embedding = true;
    } else if (word == u"--user") {
      parsed.user = true;
    } else if (word.starts_with(u"--idle-exit-ms=")) {
      // 15 is the length of "--idle-exit-ms=", and 22 below that of "--callback-timeout-ms="; an
      // empty or non-numeric value such as "5s" fails.
      if (!ParseMs(word.substr(15), parsed.idle_exit_ms))
        return fail("--idle-exit-ms takes 1 to 3600000 milliseconds: " + ToUtf8(argument.substr(15)));
    } else if (word.starts_with(u"--callback-timeout-ms=")) {
      if (!ParseMs(word.substr(22), parsed.callback_timeout_ms))
        return fail("--callback-timeout-ms takes 1 to 3600000 milliseconds: " + ToUtf8(argument.substr(22)));
    } else if (word.starts_with(u"-") || word.starts_with(u"/")) {
      const auto equals = argument.find(u'=');
      return fail("unknown option: " + ToUtf8(argument.substr(0, equals)));
    } else {
      return fail("unexpected argument: " + ToUtf8(argument));
    }
  }
  // Checked after the loop, so --user may come before or after /regserver; --user alone, or with
  // only -Embedding, fails.
  if (parsed.user && parsed.action != Action::kRegister && parsed.action != Action::kUnregister)
    return fail("--user goes with /regserver or /unregserver");
  return parsed;
}

std::string WindowsServerUsage(const Edition& edition) {
  const std::string name = ToUtf8(edition.deliverable);
  return "usage: " + name + " /regserver | /unregserver [--user]\n" + "       " + name +
         " [-Embedding] [--idle-exit-ms=MS] [--callback-timeout-ms=MS]\n" + "       " + name +
         " --help | --version\n"
         "Serves the " +
         ToUtf8(edition.class_name) + " class (ProgID " + ToUtf8(edition.prog_id) +
         ") to COM clients until the\n"
         "last object is gone; COM starts it with -Embedding (see the README).\n"
         "  /regserver          registers the class, its ProgID, type library and AppID\n"
         "                      (the machine's classes when elevated, else the user's)\n"
         "  /unregserver        removes that registration\n"
         "  --user              the user's classes, even when elevated\n"
         "  --idle-exit-ms=MS   how long a server started by COM waits for its first\n"
         "                      object before it ends (1 to 3600000, default 30000)\n"
         "  --callback-timeout-ms=MS  how long a host callback may take (default 600000)\n"
         "Exit status: 0, 1 for a failure, 2 for a bad command line.\n";
}

int RunWindowsServer(const Edition& edition) {
  std::vector<String> words =
      adapters::SplitWindowsCommandLine(reinterpret_cast<const char16_t*>(GetCommandLineW()));
  // The first word is the program itself.
  if (!words.empty()) words.erase(words.begin());
  std::string error;
  const auto arguments = ParseWindowsServerArguments(words, &error);
  if (!arguments) {
    Note(edition, error + " (see --help)");
    return 2;
  }
  using Action = WindowsServerArguments::Action;
  // --user forces the user's classes; otherwise ScopeOfThisProcess decides.
  const com::RegistrationScope scope =
      arguments->user ? com::RegistrationScope::kUser : com::ScopeOfThisProcess();
  switch (arguments->action) {
    // Help and version print to standard output and return before COM is initialised.
    case Action::kHelp:
      std::fputs(WindowsServerUsage(edition).c_str(), stdout);
      return 0;
    case Action::kVersion:
      std::printf("%s %s\n", ToUtf8(edition.deliverable).c_str(), ToUtf8(edition.Version()).c_str());
      return 0;
    case Action::kRegister: {
      // Register and unregister receive the running executable's path from ProgramPath.
      const HRESULT hr = com::RegisterServer(edition, ProgramPath(), scope);
      if (FAILED(hr)) {
        Note(edition, "cannot register: " + Hex(hr));
        return 1;
      }
      return 0;
    }
    case Action::kUnregister: {
      const HRESULT hr = com::UnregisterServer(edition, ProgramPath(), scope);
      if (FAILED(hr)) {
        Note(edition, "cannot unregister: " + Hex(hr));
        return 1;
      }
      return 0;
    }
    case Action::kServe:
      break;
  }
  return Serve(edition, *arguments);
}

}  // namespace plumeta::server
