#pragma once

#include <QStringList>
#include <optional>

#include "support/Edition.h"

namespace plumeta::server {

// What the command line of a server may say.
struct ServerArguments {
  // What the program is asked to do: serve, or only print a text and end.
  enum class Action { kServe, kHelp, kVersion, kBusName };
  Action action = Action::kServe;
  // --idle-exit-ms=<ms>: how long a server started by the bus waits for its
  // first CreateInstance (1 to 3600000; default 30000).
  int idle_exit_ms = 30000;
};

// Parses the arguments after the program name: --idle-exit-ms=<ms>, and
// --help, --version or --bus-name (each alone). Nothing, and the reason in
// `error` ("unknown option: --x", ...), for any other command line.
std::optional<ServerArguments> ParseServerArguments(const QStringList& arguments, QString* error);

// The usage text of one server build.
QString ServerUsage(const Edition& edition);

// Runs one server build: with --help, --version or --bus-name (its bus name,
// the ProgID, for the installation) it prints that and ends; otherwise it
// chooses the display, connects to the bus that started the process (else
// the session bus), serves the edition's class object and device objects,
// and returns the exit status once the last object is gone (0), or 1 when
// the bus cannot be reached or the name is taken, 2 for a bad command line.
int RunServer(const Edition& edition, int argc, char** argv);

}  // namespace plumeta::server
