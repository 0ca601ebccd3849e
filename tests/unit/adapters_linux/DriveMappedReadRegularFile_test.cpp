// Reading a file that must be a regular one: what the drive-mapped folders hold
// besides regular files is refused at once, never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempRoot.h"
#include "adapters/linux/DriveMappedFileSystem.h"
#include "automation/AutomationError.h"

namespace plumeta::adapters {
namespace {

using testing_support::TempRoot;

// Returns the description of the access error the read raises, also checking its number, or
// "<read>" when the read succeeds.
String DescriptionOf(DriveMappedFileSystem& files, StringView path, std::uint64_t bound) {
  try {
    files.ReadRegularFile(path, bound);
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kPathFileAccessError);
    return e.Description();
  }
  return u"<read>";
}

// Opening a FIFO with no writer would block, so the test passes only if the type is checked
// without waiting.
TEST(DriveMappedReadRegularFile, APipeWithoutWriterIsRefusedWithoutWaiting) {
  TempRoot root;
  DriveMappedFileSystem files{MachineRoot(root.Path())};
  std::filesystem::create_directories(root.Path() / "drive_c" / "Sig");
  ASSERT_EQ(::mkfifo((root.Path() / "drive_c" / "Sig" / "pipe.sig").c_str(), 0600), 0);
  EXPECT_EQ(DescriptionOf(files, u"C:\\Sig\\pipe.sig", 1 << 24),
            u"Path/File access error: not a regular file");
  // A folder is refused with the same description.
  EXPECT_EQ(DescriptionOf(files, u"C:\\Sig", 1 << 24), u"Path/File access error: not a regular file");
}

TEST(DriveMappedReadRegularFile, AFileAboveTheBoundIsRefusedAndOneAtItIsRead) {
  TempRoot root;
  DriveMappedFileSystem files{MachineRoot(root.Path())};
  // 4096 bytes is one above the first bound and exactly the second, so the test checks both sides
  // of the limit.
  root.Write("drive_c/big.sig", std::string(4096, 'x'));
  EXPECT_EQ(DescriptionOf(files, u"C:\\big.sig", 4095),
            u"Path/File access error: the file holds more than 4095 bytes");
  EXPECT_EQ(files.ReadRegularFile(u"C:\\big.sig", 4096).size(), 4096u);
}

}  // namespace
}  // namespace plumeta::adapters
