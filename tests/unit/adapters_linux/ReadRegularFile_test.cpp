// Reading a file that must be a regular one, on the fake and on the drive-mapped
// folders alike: up to a bound, and never waiting on what is no regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "TempRoot.h"
#include "adapters/linux/DriveMappedFileSystem.h"
#include "automation/AutomationError.h"
#include "fakes/FakeFileSystem.h"

namespace plumeta {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TempRoot;

struct FakeFiles {
  fakes::FakeFileSystem files;
};

struct DriveMappedFiles {
  TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
};

// Returns the error an operation raises: its number and description, or 0.
std::pair<std::int32_t, std::string> ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return {e.Number(), ToUtf8(e.Description())};
  }
  return {0, ""};
}

template <class Impl>
class ReadRegularFile : public ::testing::Test {
 protected:
  Impl impl;
  FileSystem& fs = impl.files;
};

using Implementations = ::testing::Types<FakeFiles, DriveMappedFiles>;
TYPED_TEST_SUITE(ReadRegularFile, Implementations);

TYPED_TEST(ReadRegularFile, ReadsUpToTheBoundAndRefusesTheRest) {
  auto& fs = this->fs;
  fs.CreateFolder(u"C:\\Sig");
  fs.WriteBytes(u"C:\\Sig\\a.sig", Bytes{'P', 'Z', 'S', 'I', 'G', 1}, WriteMode::kReplace);
  fs.WriteBytes(u"C:\\Sig\\empty.sig", {}, WriteMode::kReplace);
  EXPECT_EQ(fs.ReadRegularFile(u"c:/sig/A.SIG", 6), (Bytes{'P', 'Z', 'S', 'I', 'G', 1}));
  EXPECT_EQ(fs.ReadRegularFile(u"C:\\Sig\\empty.sig", 0), Bytes{});
  const std::string access = "Path/File access error: ";
  const struct {
    const char* what;
    const char16_t* path;
    std::uint64_t bound;
    std::pair<std::int32_t, std::string> error;
  } cases[] = {
      {"one byte over the bound",
       u"C:\\Sig\\a.sig",
       5,
       {err::kPathFileAccessError, access + "the file holds more than 5 bytes"}},
      {"a folder", u"C:\\Sig", 100, {err::kPathFileAccessError, access + "not a regular file"}},
      {"a missing file", u"C:\\Sig\\none.sig", 100, {err::kFileNotFound, "File not found"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { fs.ReadRegularFile(c.path, c.bound); }), c.error) << c.what;
}

TEST(DriveMappedReadRegularFile, APipeWithoutWriterIsRefusedWithoutWaiting) {
  DriveMappedFiles d;
  std::filesystem::create_directories(d.root.Path() / "drive_c" / "Sig");
  ASSERT_EQ(::mkfifo((d.root.Path() / "drive_c" / "Sig" / "pipe.sig").c_str(), 0600), 0);
  EXPECT_EQ(
      ErrorOf([&] { d.files.ReadRegularFile(u"C:\\Sig\\pipe.sig", 1 << 24); }),
      std::make_pair(err::kPathFileAccessError, std::string("Path/File access error: not a regular file")));
}

TEST(DriveMappedReadRegularFile, AFileAtTheBoundIsReadWhole) {
  DriveMappedFiles d;
  d.root.Write("drive_c/big.sig", std::string(70000, 'x'));
  EXPECT_EQ(d.files.ReadRegularFile(u"C:\\big.sig", 70000).size(), 70000u);
  EXPECT_EQ(ErrorOf([&] { d.files.ReadRegularFile(u"C:\\big.sig", 69999); }).first,
            err::kPathFileAccessError);
}

}  // namespace
}  // namespace plumeta
