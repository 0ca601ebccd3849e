#pragma once

#include "platform/Processes.h"

namespace plumeta::adapters {

// Starts programs with CreateProcess, as the server starts the port finder:
// without a window (CREATE_NO_WINDOW), the default start-up record, no
// inherited handles, the process's environment and current folder; the
// command line goes to the child unchanged. The exit code is the whole 32-bit
// value, read as signed; a killed child reads -1.
class Win32Processes : public Processes {
 public:
  std::unique_ptr<ChildProcess> Start(StringView program_path, StringView command_line) override;
};

}  // namespace plumeta::adapters
