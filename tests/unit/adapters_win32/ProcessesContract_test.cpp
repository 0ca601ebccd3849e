// The processes suite against CreateProcess, and what a Windows child sees
// and gives back.
#include "contract/ProcessesContract.h"

#include <utility>

#include "Win32TestSupport.h"
#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32Processes.h"

namespace plumeta {
namespace {

const String kChild = adapters::FromWide(testing_support::BesideThisProgram(L"plumeta_win32_test_child.exe"));

using contract::CommandLine;

}  // namespace
}  // namespace plumeta

namespace plumeta::contract {
namespace {

struct Win32ProcessesImpl : TestChildPrograms {
  Win32ProcessesImpl() : TestChildPrograms{kChild} {}
  adapters::Win32Processes processes;
};

using Implementations = ::testing::Types<Win32ProcessesImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ProcessesContract, Implementations);

}  // namespace
}  // namespace plumeta::contract

namespace plumeta {
namespace {

class Win32ProcessesTest : public ::testing::Test {
 protected:
  adapters::Win32Processes processes;

  std::int64_t Run(const String& program, const String& line) {
    auto child = processes.Start(program, line);
    if (!child) return 999999999999;
    child->Wait();
    return child->ExitCode();
  }
};

TEST_F(Win32ProcessesTest, TheWholeExitCodeComesBack) {
  // Every port up to 32767 is a port on Windows; negative statuses stay negative.
  for (std::int32_t code : {200, 255, 256, 263, 32767, 40000, -4, -129, 2147483647, -2147483647 - 1})
    EXPECT_EQ(Run(kChild, CommandLine(kChild, u"exit " + DecimalText(code))), code) << code;
}

TEST_F(Win32ProcessesTest, TheCommandLineReachesTheChildUnchanged) {
  testing_support::TempFolder temp;
  testing_support::ScopedEnv env(L"PLUMETA_TEST_OUT", (temp.Path() / "args.txt").wstring().c_str());
  // The child reads its arguments in the ANSI code page.
  for (const auto& c : contract::ArgumentCases("caf\xE9")) {
    ASSERT_EQ(Run(kChild, CommandLine(kChild, c.arguments)), 0) << ToUtf8(c.arguments);
    EXPECT_EQ(temp.Read("args.txt"), ToUtf8(kChild) + "\n" + c.received);
  }
  EXPECT_EQ(Run(u"C:\\Windows\\Scrivex\\Missing.exe", u"\"C:\\Windows\\Scrivex\\Missing.exe\""),
            999999999999);
}

}  // namespace
}  // namespace plumeta
