#include "adapters/linux/PosixProcesses.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "adapters/linux/formats/DrivePath.h"
#include "adapters/linux/formats/WindowsCommandLine.h"

extern char** environ;

namespace plumeta::adapters {
namespace {

// A child started by posix_spawn.
class PosixChild : public ChildProcess {
 public:
  explicit PosixChild(pid_t pid) : pid_(pid) {}
  ~PosixChild() override {
    // A child nobody waited for is reaped when it has ended; a running one is
    // left to run.
    if (!waited_) ::waitpid(pid_, nullptr, WNOHANG);
  }

  void Wait() override {
    if (waited_) return;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
    status_ = status;
    waited_ = true;
  }

  // The exit status is 8 bits on this platform. It is read as a signed byte
  // (128..255 become -128..-1) because the port finder reports negative results
  // in those 8 bits; a child ended by a signal (or lost) gives -1.
  std::int32_t ExitCode() override {
    Wait();
    if (status_ != -1 && WIFEXITED(status_)) return static_cast<std::int8_t>(WEXITSTATUS(status_));
    return -1;
  }

 private:
  pid_t pid_;
  bool waited_ = false;
  int status_ = -1;
};

}  // namespace

std::unique_ptr<ChildProcess> PosixProcesses::Start(StringView program_path, StringView command_line) {
  std::string program;
  if (DrivePath::LooksLikeWindowsPath(program_path)) {
    const auto host = files_.HostPath(program_path);
    if (!host) return nullptr;
    program = host->string();
  } else {
    program = ToUtf8(program_path);
  }
  if (program.empty()) return nullptr;

  std::vector<std::string> args;
  for (const String& arg : SplitWindowsCommandLine(command_line)) args.push_back(ToUtf8(arg));
  if (args.empty()) args.push_back(program);
  for (const std::string& arg : args) {
    if (arg.find('\0') != std::string::npos) return nullptr;
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return nullptr;
  return std::make_unique<PosixChild>(pid);
}

}  // namespace plumeta::adapters
