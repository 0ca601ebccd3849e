// The file system suite against the Windows file system, in a fresh temporary
// folder per test.
#include "contract/FileSystemContract.h"

#include <fstream>
#include <string>

#include "Win32TestSupport.h"
#include "adapters/win32/Win32FileSystem.h"

namespace plumeta::contract {
namespace {

using testing_support::TempFolder;

struct Win32FileSystemImpl {
  TempFolder temp;
  adapters::Win32FileSystem files;
  String folder = WithSeparator(temp);
};

using Implementations = ::testing::Types<Win32FileSystemImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContract, Implementations);

TEST(Win32FileSystem, ReplacingLeavesNoTemporaryFileAndFoldersAreNoFiles) {
  TempFolder temp;
  adapters::Win32FileSystem files;
  const String file = WithSeparator(temp) + u"a.bin";
  files.WriteBytes(file, {'1', '2'}, WriteMode::kReplace);
  files.WriteBytes(file, {'3'}, WriteMode::kReplace);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(temp.Path())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "a.bin");
  }
  EXPECT_EQ(entries, 1);

  const String folder = WithSeparator(temp) + u"Dir";
  files.CreateFolder(folder);
  EXPECT_EQ(testing_support::ErrorOf([&] { files.ReadBytes(folder); }), err::kPathFileAccessError);
  EXPECT_EQ(testing_support::ErrorOf([&] { files.WriteBytes(folder, {'x'}, WriteMode::kReplace); }),
            err::kPathFileAccessError);
  EXPECT_EQ(testing_support::ErrorOf([&] { files.RemoveFile(folder); }), err::kPathFileAccessError);
  const String nul_path(u"C:\\a\0b", 6);
  EXPECT_FALSE(files.FileExists(nul_path));
  EXPECT_EQ(testing_support::ErrorOf([&] { files.ReadBytes(nul_path); }), err::kBadFileNameOrNumber);
}

// A replace's temporary file names its writer's process: the sweep removes
// those whose writer has ended (process 3 never runs: ids are multiples of 4)
// and keeps a live writer's (this process's), other names and folders.
TEST(Win32FileSystem, TheSweepRemovesTheTemporaryFilesOfEndedWritersOnly) {
  TempFolder temp;
  adapters::Win32FileSystem files;
  const std::string own = std::to_string(::GetCurrentProcessId());
  const std::string gone[] = {".jdoe_20261214.bmp.3.0.tmp", ".JDOE_2025.BMP.3.17.TMP"};
  const std::string kept[] = {".jdoe_20261214.bmp." + own + ".1.tmp", ".ann_20261214.bmp.3.0.tmp",
                              "jdoe_20261214.bmp", ".jdoe_20261214.bmp.3.tmp", ".jdoe_20261214.bmp.x.0.tmp"};
  for (const auto& name : gone) std::ofstream(temp.Path() / name) << "BM";
  for (const auto& name : kept) std::ofstream(temp.Path() / name) << "BM";
  std::filesystem::create_directory(temp.Path() / ".jdoe_20261214.bmp.3.2.tmp");
  files.RemoveAbandonedTemporaries(WithSeparator(temp), u"jdoe_20*.bmp");
  for (const auto& name : gone) EXPECT_FALSE(std::filesystem::exists(temp.Path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(temp.Path() / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / ".jdoe_20261214.bmp.3.2.tmp"));
  files.RemoveAbandonedTemporaries(WithSeparator(temp) + u"missing\\", u"*");  // nothing to sweep, no failure
}

// What is no regular file is refused before it is opened: a pipe that a
// server holds open (opening it would take the server's one instance), the
// device names and the device namespace.
TEST(Win32FileSystem, ReadRegularFileRefusesPipesAndDevicesWithoutOpeningThem) {
  TempFolder temp;
  adapters::Win32FileSystem files;
  const std::wstring pipe_name = L"\\\\.\\pipe\\plumeta-test-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  const String pipe(pipe_name.begin(), pipe_name.end());
  const String folder = WithSeparator(temp);
  for (const String& path : {pipe, String(u"NUL"), String(u"\\\\.\\NUL"), folder + u"CON.txt",
                             String(u"COM1"), String(u"\\\\?\\GLOBALROOT\\Device\\Null")}) {
    try {
      files.ReadRegularFile(path, 1 << 24);
      ADD_FAILURE() << ToUtf8(path) << " was read";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::kPathFileAccessError) << ToUtf8(path);
      EXPECT_EQ(e.Description(), u"Path/File access error: not a regular file") << ToUtf8(path);
    }
  }
  // The pipe's one instance is still free: nobody connected to it.
  const HANDLE client = ::CreateFileW(pipe_name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(client, INVALID_HANDLE_VALUE);
  if (client != INVALID_HANDLE_VALUE) ::CloseHandle(client);
  ::CloseHandle(server);

  // The long-path form of a drive path is a file path like any other.
  const String file = folder + u"a.sig";
  files.WriteBytes(file, {'P', 'Z'}, WriteMode::kReplace);
  EXPECT_EQ(files.ReadRegularFile(u"\\\\?\\" + file, 2), (std::vector<std::uint8_t>{'P', 'Z'}));
}

}  // namespace
}  // namespace plumeta::contract
