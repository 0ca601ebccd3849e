// The processes suite against the fake and the POSIX adapter, and the child
// processes the host really starts.
#include "contract/ProcessesContract.h"

#include <utility>

#include "TempRoot.h"
#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/PosixProcesses.h"
#include "fakes/FakeServices.h"

namespace plumeta {
namespace {

// Path of the child test program, supplied at build time through PLUMETA_TEST_CHILD.
const String kChild = FromUtf8(PLUMETA_TEST_CHILD);

using contract::CommandLine;

}  // namespace
}  // namespace plumeta

namespace plumeta::contract {
namespace {

using testing_support::TempRoot;

struct FakeProcessesImpl {
  fakes::FakeProcesses processes;
  // Each method sets one behaviour on the fake and returns a program path with its command line
  // for the contract suite.
  std::pair<String, String> Exiting(std::int32_t code) {
    processes.exit_code = code;
    return {u"C:\\Windows\\Scrivex\\Zolnar.exe", u"\"C:\\Windows\\Scrivex\\Zolnar.exe\" -v 0403"};
  }
  std::pair<String, String> Missing() {
    processes.start_fails = true;
    return {u"C:\\Windows\\Scrivex\\Nothing.exe", u"\"C:\\Windows\\Scrivex\\Nothing.exe\""};
  }
  std::pair<String, String> Endless() {
    processes.never_ends = true;
    return {u"C:\\Windows\\Scrivex\\Zolnar.exe", u"\"C:\\Windows\\Scrivex\\Zolnar.exe\" -s"};
  }
};

// Runs the contract suite against real processes; the base class receives the child program's
// path.
struct PosixProcessesImpl : TestChildPrograms {
  PosixProcessesImpl() : TestChildPrograms{kChild} {}
  TempRoot root;
  // files maps drive paths into the temporary root, and processes resolves program paths through
  // it, so it is declared after it.
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  adapters::PosixProcesses processes{files};
};

using Implementations = ::testing::Types<FakeProcessesImpl, PosixProcessesImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, ProcessesContract, Implementations);

}  // namespace
}  // namespace plumeta::contract

namespace plumeta {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempRoot;

TEST(FakeProcesses, RecordsTimeOutsAndKillsAndRefusesAnEndlessWait) {
  fakes::FakeProcesses processes;
  processes.never_ends = true;
  auto child = processes.Start(u"C:\\Zolnar.exe", u"\"C:\\Zolnar.exe\"");
  // A wait with a time limit on an endless child returns false and is recorded; Wait and ExitCode
  // throw logic_error rather than hang.
  EXPECT_FALSE(child->WaitFor(30000));
  EXPECT_THROW(child->Wait(), std::logic_error);
  EXPECT_THROW(child->ExitCode(), std::logic_error);
  child->Kill();
  EXPECT_EQ(processes.calls->wait_for, std::vector<std::int32_t>{30000});
  EXPECT_EQ(processes.calls->kills, 1);
}

class PosixProcessesTest : public ::testing::Test {
 protected:
  TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  adapters::PosixProcesses processes{files};

  std::int32_t Run(const String& program, const String& line) {
    auto child = processes.Start(program, line);
    // 999 marks a start that failed, a value that none of the cases expects as an exit code.
    if (!child) return 999;
    child->Wait();
    return child->ExitCode();
  }
};

TEST_F(PosixProcessesTest, ArgumentsArriveAsACProgramOnWindowsWouldSeeThem) {
  const std::string out = (root.Path() / "args.txt").string();
  ScopedEnv env("PLUMETA_TEST_OUT", out.c_str());
  // For each case the child writes its own path and the arguments it received into the file named
  // by PLUMETA_TEST_OUT.
  for (const auto& c : contract::ArgumentCases("caf\xC3\xA9")) {
    ASSERT_EQ(Run(kChild, CommandLine(kChild, c.arguments)), 0) << ToUtf8(c.arguments);
    EXPECT_EQ(root.Read("args.txt"), ToUtf8(kChild) + "\n" + c.received);
  }
}

TEST_F(PosixProcessesTest, ExitStatusesAreSignedBytesAndSignalsGiveMinusOne) {
  const struct {
    const char16_t* arguments;
    std::int32_t code;
  } cases[] = {
      {u"exit 0", 0},    {u"exit 3", 3},    {u"exit 127", 127}, {u"exit 128", -128},
      {u"exit 252", -4}, {u"exit 255", -1}, {u"signal", -1},
  };
  // The exit byte is read as signed: 128 gives -128, 252 gives -4 and 255 gives -1, and death by a
  // signal also gives -1.
  for (const auto& c : cases)
    EXPECT_EQ(Run(kChild, CommandLine(kChild, c.arguments)), c.code) << ToUtf8(c.arguments);
}

TEST_F(PosixProcessesTest, TheChildReadsNoTerminal) {
  // The stdin case must end with 0 rather than wait on a terminal.
  EXPECT_EQ(Run(kChild, CommandLine(kChild, u"stdin")), 0);
}

TEST_F(PosixProcessesTest, ADriveMappedProgramPathRunsTheProgramInTheDriveFolder) {
  // The folder is spelled Windows on disk while the program path says WINDOWS, so the drive
  // mapping must match case-insensitively.
  const auto folder = root.Path() / "drive_c" / "Windows" / "Scrivex";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(PLUMETA_TEST_CHILD, folder / "Zolnar.exe");
  const String program = u"C:\\WINDOWS\\Scrivex\\Zolnar.exe";
  EXPECT_EQ(Run(program, CommandLine(program, u"exit 7")), 7);
  // Exit code asked for without a wait: it waits first.
  auto child = processes.Start(program, CommandLine(program, u"exit 9"));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->ExitCode(), 9);
  // Both a missing drive program and a plain POSIX path that does not exist fail to start.
  EXPECT_EQ(Run(u"C:\\Windows\\Scrivex\\Missing.exe", u"\"C:\\Windows\\Scrivex\\Missing.exe\""), 999);
  EXPECT_EQ(Run(u"/no/such/program", u"\"/no/such/program\""), 999);
  // A file that is no program does not start either.
  root.Write("drive_c/readme.txt", "text");
  EXPECT_EQ(Run(u"C:\\readme.txt", u"\"C:\\readme.txt\""), 999);
}

}  // namespace
}  // namespace plumeta
