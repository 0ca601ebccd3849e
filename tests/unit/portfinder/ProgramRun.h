#pragma once

// Runs a program for a test and gives back what it wrote and its exit status.

#include <string>

#include "helpers/TempFolder.h"

namespace plumeta::testing {

// What a finished program wrote (on Windows, CR LF read as LF) and its exit status.
struct ProgramResult {
  std::string out;
  std::string err;
  int exitStatus = -1;
};

using TempFolder = testing_support::TempFolder;

}  // namespace plumeta::testing

#ifdef _WIN32
#include "ProgramRunWin32.h"
#else

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

extern char** environ;

namespace plumeta::testing {

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with argv[0] = argv0 and the arguments, with the variable
// `name` set to `value` (or removed when value is empty), and waits for it.
inline ProgramResult RunProgram(const std::string& program, const std::string& argv0,
                                const std::vector<std::string>& args, const std::string& name,
                                const std::optional<std::string>& value, const TempFolder& temp) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, (name + "=").c_str(), name.size() + 1) != 0) env.emplace_back(*e);
  }
  if (value) env.push_back(name + "=" + *value);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStore{argv0};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  const std::string outPath = (temp.Path() / "stdout.txt").string();
  const std::string errPath = (temp.Path() / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProgramResult result;
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  return result;
}

}  // namespace plumeta::testing

#endif
