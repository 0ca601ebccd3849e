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

  // Waits at most `milliseconds` (0 or less: does not wait) for the process to
  // end. Returns whether it has ended.
  virtual bool WaitFor(std::int32_t milliseconds) = 0;

  // Ends the process if it is still running and waits until it is gone; its
  // exit code then reads -1 (no port). A process that has already ended keeps
  // its exit code.
  virtual void Kill() = 0;

  // Returns the exit code of the ended process as a signed value; waits for
  // the end first.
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
