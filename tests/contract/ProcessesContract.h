#pragma once

// What every Processes promises. A test file instantiates the suite with its
// implementations: each is a type with a member `processes` and three methods
// that return the program path and the whole command line of a program that
// ends with a given exit code (Exiting), of one that cannot start (Missing)
// and of one that never ends by itself (Endless).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "automation/Text.h"
#include "platform/Processes.h"

namespace plumeta::contract {

// The whole command line Windows would pass: the quoted program, a blank, the
// arguments.
inline String CommandLine(const String& program, const String& arguments) {
  return u"\"" + program + u"\" " + arguments;
}

// The programs for an adapter that starts real processes: the test child
// program at `child` (it takes "exit N" and "sleep") and a program that is
// not there.
struct TestChildPrograms {
  String child;

  std::pair<String, String> Exiting(std::int32_t code) const {
    return {child, CommandLine(child, u"exit " + DecimalText(code))};
  }
  std::pair<String, String> Missing() const {
    return {u"C:\\Windows\\Scrivex\\Nothing.exe", u"\"C:\\Windows\\Scrivex\\Nothing.exe\""};
  }
  std::pair<String, String> Endless() const { return {child, CommandLine(child, u"sleep")}; }
};

// The arguments of a command line and what a C program on Windows reads from
// them: argv[1..], one a line. The test child program given "args" writes
// them so; "caf\u00E9" arrives in the child's own encoding, `cafe_bytes`.
struct ArgumentCase {
  String arguments;
  std::string received;
};
inline std::vector<ArgumentCase> ArgumentCases(const std::string& cafe_bytes) {
  return {
      {u"args -v 0403 -p \"6001\" -s \"FT A1\"", "args\n-v\n0403\n-p\n6001\n-s\nFT A1\n"},
      {u"args a\\\\\"b c\" \"x\"\"y\" \\\"q", "args\na\\b c\nx\"y\n\"q\n"},
      {u"args \"\" caf\u00E9", "args\n\n" + cafe_bytes + "\n"},
  };
}

template <class Impl>
class ProcessesContract : public ::testing::Test {
 protected:
  Impl impl;
};

TYPED_TEST_SUITE_P(ProcessesContract);

TYPED_TEST_P(ProcessesContract, AStartedProgramEndsWithItsSignedExitCode) {
  for (std::int32_t code : {0, 3, 127, -4, -1}) {
    const auto [program, line] = this->impl.Exiting(code);
    auto child = this->impl.processes.Start(program, line);
    ASSERT_TRUE(child) << code;
    child->Wait();
    EXPECT_EQ(child->ExitCode(), code);
  }
}

TYPED_TEST_P(ProcessesContract, WaitingWithATimeOutSeesTheEnd) {
  const auto [program, line] = this->impl.Exiting(3);
  auto child = this->impl.processes.Start(program, line);
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->WaitFor(60000));
  EXPECT_TRUE(child->WaitFor(0));
  // Killing an ended process changes nothing.
  child->Kill();
  EXPECT_EQ(child->ExitCode(), 3);
}

TYPED_TEST_P(ProcessesContract, AProcessThatNeverEndsTimesOutAndIsKilled) {
  const auto [program, line] = this->impl.Endless();
  auto child = this->impl.processes.Start(program, line);
  ASSERT_TRUE(child);
  // A time-out of 0 or less only looks; -1 is no endless wait.
  for (std::int32_t ms : {0, -1, 50}) EXPECT_FALSE(child->WaitFor(ms)) << ms;
  child->Kill();
  EXPECT_TRUE(child->WaitFor(0));
  child->Wait();
  EXPECT_EQ(child->ExitCode(), -1);
  child->Kill();
  EXPECT_EQ(child->ExitCode(), -1);
}

TYPED_TEST_P(ProcessesContract, AProgramThatCannotStartGivesNothing) {
  const auto [program, line] = this->impl.Missing();
  EXPECT_EQ(this->impl.processes.Start(program, line), nullptr);
}

REGISTER_TYPED_TEST_SUITE_P(ProcessesContract, AStartedProgramEndsWithItsSignedExitCode,
                            WaitingWithATimeOutSeesTheEnd, AProcessThatNeverEndsTimesOutAndIsKilled,
                            AProgramThatCannotStartGivesNothing);

}  // namespace plumeta::contract
