#pragma once

#include <cstdint>
#include <memory>

#include "automation/Text.h"

namespace plumeta {

// A started child process.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;

  // Waits until the process has ended; no time-out.
  virtual void Wait() = 0;

  // Returns the exit code of the ended process as a signed value.
  virtual std::int32_t ExitCode() = 0;
};

// Starting programs.
class Processes {
 public:
  virtual ~Processes() = default;

  // Starts a program without a window. `command_line` is the whole command
  // line as Windows passes it (the quoted program path, a blank, the
  // argument text). Returns nothing when the program does not start.
  virtual std::unique_ptr<ChildProcess> Start(StringView program_path, StringView command_line) = 0;
};

}  // namespace plumeta
