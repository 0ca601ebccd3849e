#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/Edition.h"

namespace plumeta::server {

// What the command line of a Windows server may say.
struct WindowsServerArguments {
  enum class Action { kServe, kRegister, kUnregister, kHelp, kVersion };
  Action action = Action::kServe;
  // -Embedding: COM started the process for a creation.
  bool embedding = false;
  // --user: /regserver and /unregserver work on the user's classes even when elevated.
  bool user = false;
  // --idle-exit-ms=<ms>: how long a server started by COM waits for its first creation.
  int idle_exit_ms = 30000;
  // --callback-timeout-ms=<ms>: how long a host callback may take (default ten minutes).
  int callback_timeout_ms = 10 * 60 * 1000;
};

// Parses the arguments after the program name: /regserver, /unregserver
// (also with "-", any case; --user beside them), -Embedding (also "/"),
// --idle-exit-ms=<ms>, --callback-timeout-ms=<ms>, --help, --version.
// Nothing, and the reason in `error`, for any other command line.
std::optional<WindowsServerArguments> ParseWindowsServerArguments(const std::vector<std::u16string>& arguments,
                                                                  std::string* error);

// The usage text of one server build.
std::string WindowsServerUsage(const Edition& edition);

// Runs one server build on Windows: registers or unregisters it, prints
// its usage or version, or serves its class object in a single-threaded
// apartment until the server is done. Returns the exit status: 0, 1 for a
// failure (named on standard error), 2 for a bad command line.
int RunWindowsServer(const Edition& edition);

}  // namespace plumeta::server
