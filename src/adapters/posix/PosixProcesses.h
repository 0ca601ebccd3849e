#pragma once

#include "adapters/posix/DriveMappedFileSystem.h"
#include "platform/Processes.h"

namespace plumeta::adapters {

// Starts programs as child processes: a program path that names a drive
// ("C:\...") or starts with "\" is a drive-mapped path, any other a host path.
// The command line is split as the Microsoft C run-time splits it, and its
// first word becomes argv[0]. The child reads no terminal (its standard input
// is /dev/null) and inherits the environment, the current folder and the
// standard output and error.
class PosixProcesses : public Processes {
 public:
  explicit PosixProcesses(const DriveMappedFileSystem& files) : files_(files) {}

  std::unique_ptr<ChildProcess> Start(StringView program_path, StringView command_line) override;

 private:
  const DriveMappedFileSystem& files_;
};

}  // namespace plumeta::adapters
