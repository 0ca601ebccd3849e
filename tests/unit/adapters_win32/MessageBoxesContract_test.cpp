// The message box suite against the unattended Windows boxes, and the lines
// they leave: the same as on Linux.
#include "contract/MessageBoxesContract.h"

#include <fstream>
#include <iterator>

#include "Win32TestSupport.h"
#include "adapters/win32/Win32MessageBoxes.h"

namespace plumeta::contract {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

struct UnattendedImpl {
  TempFolder temp;
  adapters::Win32UnattendedMessageBoxes boxes{u"PlumetaZEVDevice2018_2",
                                              WithSeparator(temp) + u"messagebox.log", false};
};

using Implementations = ::testing::Types<UnattendedImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, MessageBoxesContract, Implementations);

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Win32UnattendedMessageBoxes, EachBoxLeavesOneLineInTheLog) {
  TempFolder temp;
  adapters::Win32UnattendedMessageBoxes boxes(u"PlumetaZEVDevice2018_2",
                                              WithSeparator(temp) + u"messagebox.log", true);
  ::testing::internal::CaptureStderr();
  boxes.ShowPlain(u"ERROR #13 Bitmap:LoadFromByteArray:160Type mismatch");
  boxes.ShowWarning(u"PlumetaZEVDevice2018",
                    u"ERROR #53 RegistryFuncs:x:10  \"File\" not found\r\nC:\\Temp\tend");
  EXPECT_TRUE(boxes.AskYesNo(u"The pad is gone. Caf\u00E9?"));
  ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> expected = {
      "plain title=\"PlumetaZEVDevice2018_2\" text=\"ERROR #13 "
      "Bitmap:LoadFromByteArray:160Type mismatch\"",
      "warning title=\"PlumetaZEVDevice2018\" text=\"ERROR #53 "
      "RegistryFuncs:x:10  \\\"File\\\" not found\\r\\nC:\\\\Temp\\tend\"",
      "question title=\"PlumetaZEVDevice2018_2\" text=\"The pad is gone. "
      "Caf\xC3\xA9?\" answer=Yes",
  };
  EXPECT_EQ(WithoutStamps(ReadFile(temp.Path() / "messagebox.log")), expected);
}

TEST(Win32MessageBoxes, TheEnvironmentChoosesUnattendedBoxesAndTheirAnswer) {
  TempFolder temp;
  ScopedEnv root(L"PLUMETA_ROOT", temp.Path().wstring().c_str());
  EXPECT_EQ(adapters::UnattendedLogPath(), WithSeparator(temp) + u"messagebox.log");
  ScopedEnv unattended(L"PLUMETA_UNATTENDED", L"1");
  ASSERT_TRUE(adapters::IsUnattendedSession());
  for (const auto& [answer, yes] : {std::pair{L"YES", true}, std::pair{L"no", false}}) {
    ScopedEnv env(L"PLUMETA_ANSWER", answer);
    auto boxes = adapters::MakeWin32MessageBoxes(u"App");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes->AskYesNo(u"Retry?"), yes);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("question title=\"App\" text=\"Retry?\""), std::string::npos) << err;
  }
  EXPECT_EQ(WithoutStamps(ReadFile(temp.Path() / "messagebox.log")),
            (std::vector<std::string>{"question title=\"App\" text=\"Retry?\" answer=Yes",
                                      "question title=\"App\" text=\"Retry?\" answer=No"}));
}

}  // namespace
}  // namespace plumeta::contract
