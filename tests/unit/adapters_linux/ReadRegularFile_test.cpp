// Reading a file that must be a regular one, on the drive-mapped folders: what
// the file system contract cannot make everywhere (a pipe) is refused without
// waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempRoot.h"
#include "adapters/posix/DriveMappedFileSystem.h"
#include "automation/AutomationError.h"

namespace plumeta {
namespace {

using testing_support::TempRoot;

TEST(DriveMappedReadRegularFile, APipeWithoutWriterIsRefusedWithoutWaiting) {
  TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  std::filesystem::create_directories(root.Path() / "drive_c" / "Sig");
  ASSERT_EQ(::mkfifo((root.Path() / "drive_c" / "Sig" / "pipe.sig").c_str(), 0600), 0);
  try {
    files.ReadRegularFile(u"C:\\Sig\\pipe.sig", 1 << 24);
    ADD_FAILURE() << "a pipe was read";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kPathFileAccessError);
    EXPECT_EQ(e.Description(), u"Path/File access error: not a regular file");
  }
}

}  // namespace
}  // namespace plumeta
