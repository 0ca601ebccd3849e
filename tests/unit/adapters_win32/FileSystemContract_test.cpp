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
