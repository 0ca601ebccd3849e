// The file system suite against the Windows file system, in a fresh temporary
// folder per test.
#include "contract/FileSystemContract.h"

#include "Win32TestSupport.h"
#include "adapters/win32/Win32FileSystem.h"

namespace plumeta::contract {
namespace {

using testing_support::TempFolder;

struct Win32FileSystemImpl {
  TempFolder temp;
  adapters::Win32FileSystem files;
  String folder = temp.WithSeparator();
};

using Implementations = ::testing::Types<Win32FileSystemImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContract, Implementations);

TEST(Win32FileSystem, ReplacingLeavesNoTemporaryFileAndFoldersAreNoFiles) {
  TempFolder temp;
  adapters::Win32FileSystem files;
  const String file = temp.WithSeparator() + u"a.bin";
  files.WriteBytes(file, {'1', '2'}, WriteMode::kReplace);
  files.WriteBytes(file, {'3'}, WriteMode::kReplace);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(temp.Path())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "a.bin");
  }
  EXPECT_EQ(entries, 1);

  auto error_of = [](auto&& f) {
    try {
      f();
    } catch (const AutomationError& e) {
      return e.Number();
    }
    return 0;
  };
  const String folder = temp.WithSeparator() + u"Dir";
  files.CreateFolder(folder);
  EXPECT_EQ(error_of([&] { files.ReadBytes(folder); }), err::kPathFileAccessError);
  EXPECT_EQ(error_of([&] { files.WriteBytes(folder, {'x'}, WriteMode::kReplace); }),
            err::kPathFileAccessError);
  EXPECT_EQ(error_of([&] { files.RemoveFile(folder); }), err::kPathFileAccessError);
  const String nul_path(u"C:\\a\0b", 6);
  EXPECT_FALSE(files.FileExists(nul_path));
  EXPECT_EQ(error_of([&] { files.ReadBytes(nul_path); }), err::kBadFileNameOrNumber);
}

}  // namespace
}  // namespace plumeta::contract
