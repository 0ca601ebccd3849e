#include "adapters/posix/PosixProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "adapters/posix/DrivePath.h"
#include "formats/WindowsCommandLine.h"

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
    while (!waited_ && !Reap(0)) {
    }
  }

  // Looks for the end every few milliseconds until the time is up.
  bool WaitFor(std::int32_t milliseconds) override {
    if (waited_ || Reap(WNOHANG)) return true;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    auto step = std::chrono::milliseconds(1);
    while (true) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return false;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, deadline - now));
      if (Reap(WNOHANG)) return true;
      step = std::min(step * 2, std::chrono::milliseconds(20));
    }
  }

  void Kill() override {
    if (waited_ || Reap(WNOHANG)) return;
    ::kill(pid_, SIGKILL);
    Wait();
    killed_ = true;
  }

  // The exit status is 8 bits on this platform. It is read as a signed byte
  // (128..255 become -128..-1) because the port finder reports negative results
  // in those 8 bits; a child ended by a signal (or lost, or killed) gives -1.
  std::int32_t ExitCode() override {
    Wait();
    if (!killed_ && status_ != -1 && WIFEXITED(status_))
      return static_cast<std::int8_t>(WEXITSTATUS(status_));
    return -1;
  }

 private:
  // Collects the child's status when it has ended; returns whether it has. A
  // child that cannot be waited for (lost) counts as ended with status -1.
  bool Reap(int options) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, options);
    if (r == 0) return false;
    if (r < 0) {
      if (errno == EINTR) return false;
      status = -1;
    }
    status_ = status;
    waited_ = true;
    return true;
  }

  pid_t pid_;
  bool waited_ = false;
  bool killed_ = false;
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
