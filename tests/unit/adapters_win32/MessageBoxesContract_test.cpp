// The message box suite against the unattended Windows boxes, and the lines
// they leave: the same as on Linux.
#include "contract/MessageBoxesContract.h"

#include <iostream>

#include "Win32TestSupport.h"
#include "adapters/win32/Win32Clock.h"
#include "adapters/win32/Win32FileSystem.h"
#include "adapters/win32/Win32MessageBoxes.h"
#include "support/UnattendedMessageBoxes.h"

namespace plumeta::contract {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

// The unattended boxes on the Windows file system and clock.
struct Win32Unattended {
  // Members are built in declaration order, so files and clock exist before boxes is handed them;
  // answer_yes is passed on as the answer the boxes give, and std::cerr is where they echo each
  // box.
  Win32Unattended(const String& app_title, const String& log_file, bool answer_yes)
      : boxes(app_title, files, log_file, clock, std::cerr, answer_yes) {}
  adapters::Win32FileSystem files;
  adapters::Win32Clock clock;
  UnattendedMessageBoxes boxes;
};

// The implementation the typed contract suite runs against. temp is declared before unattended so
// the folder exists when the log path is built from it, and its boxes answer No.
struct UnattendedImpl {
  TempFolder temp;
  Win32Unattended unattended{u"PlumetaZEVDevice2018_2", WithSeparator(temp) + u"messagebox.log", false};
  UnattendedMessageBoxes& boxes = unattended.boxes;
};

using Implementations = ::testing::Types<UnattendedImpl>;
// Runs every test of the MessageBoxesContract suite once for each type in Implementations, under
// the prefix Win32.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, MessageBoxesContract, Implementations);

// The echo on stderr is captured only to keep it out of the test output and is then dropped; the
// check is made on the log file with its stamps removed.
TEST(Win32UnattendedMessageBoxes, EachBoxLeavesOneLineInTheLog) {
  TempFolder temp;
  Win32Unattended unattended(u"PlumetaZEVDevice2018_2", WithSeparator(temp) + u"messagebox.log", true);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(ShowOneOfEachKind(unattended.boxes));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(WithoutStamps(temp.Read("messagebox.log")), OneOfEachKindLines("Yes"));
}

// With answer_yes true, the log must still hold a line where "Retry?" was answered No.
TEST(Win32UnattendedMessageBoxes, YesIsGivenThreeTimesInARowThenNo) {
  TempFolder temp;
  Win32Unattended unattended(u"T", WithSeparator(temp) + u"messagebox.log", true);
  ExpectYesThreeTimesInARowThenNo(unattended.boxes);
  EXPECT_NE(temp.Read("messagebox.log").find("text=\"Retry?\" answer=No"), std::string::npos);
}

// PLUMETA_ROOT puts the log at that folder plus messagebox.log, PLUMETA_UNATTENDED=1 makes the
// session unattended, and PLUMETA_ANSWER picks the answer; "YES" and "no" show that its case does
// not matter.
TEST(Win32MessageBoxes, TheEnvironmentChoosesUnattendedBoxesAndTheirAnswer) {
  TempFolder temp;
  ScopedEnv root(L"PLUMETA_ROOT", temp.Path().wstring().c_str());
  EXPECT_EQ(adapters::UnattendedLogPath(), WithSeparator(temp) + u"messagebox.log");
  ScopedEnv unattended(L"PLUMETA_UNATTENDED", L"1");
  ASSERT_TRUE(adapters::IsUnattendedSession());
  // Each pass makes new boxes and restores PLUMETA_ANSWER when env goes out of scope.
  for (const auto& [answer, yes] : {std::pair{L"YES", true}, std::pair{L"no", false}}) {
    ScopedEnv env(L"PLUMETA_ANSWER", answer);
    auto boxes = adapters::MakeWin32MessageBoxes(u"App");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes->AskYesNo(u"Retry?"), yes);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("question title=\"App\" text=\"Retry?\""), std::string::npos) << err;
  }
  // Both passes wrote to the same file, so each box adds its line to the log rather than replacing
  // it.
  EXPECT_EQ(WithoutStamps(temp.Read("messagebox.log")),
            (std::vector<std::string>{"question title=\"App\" text=\"Retry?\" answer=Yes",
                                      "question title=\"App\" text=\"Retry?\" answer=No"}));
}

}  // namespace
}  // namespace plumeta::contract
