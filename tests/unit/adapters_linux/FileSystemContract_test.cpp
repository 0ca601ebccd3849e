// One suite for every FileSystem: the in-memory fake and the drive-mapped
// folders.
#include <gtest/gtest.h>

#include <functional>

#include "TempRoot.h"
#include "adapters/linux/DriveMappedFileSystem.h"
#include "automation/AutomationError.h"
#include "fakes/FakeFileSystem.h"

namespace plumeta {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct FakeFileSystemImpl {
  fakes::FakeFileSystem files;
};

struct DriveMappedImpl {
  testing_support::TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
};

template <class Impl>
class FileSystemContract : public ::testing::Test {
 protected:
  Impl impl;
  FileSystem& fs = impl.files;

  // Returns the error number an operation raises, or 0.
  template <class F>
  static std::int32_t ErrorOf(F&& f) {
    try {
      f();
    } catch (const AutomationError& e) {
      return e.Number();
    }
    return 0;
  }
  static Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
};

using Implementations = ::testing::Types<FakeFileSystemImpl, DriveMappedImpl>;
TYPED_TEST_SUITE(FileSystemContract, Implementations);

TYPED_TEST(FileSystemContract, FilesAndFoldersExistAndGoAway) {
  auto& fs = this->fs;
  EXPECT_TRUE(fs.FolderExists(u"C:\\"));
  EXPECT_TRUE(fs.FolderExists(u"d:"));
  fs.CreateFolder(u"C:\\Tavex");
  fs.CreateFolder(u"C:/Tavex/Temp/");
  fs.WriteBytes(u"C:\\Tavex\\Temp\\sig.bmp", this->B("BM.."), WriteMode::kReplace);
  EXPECT_TRUE(fs.FolderExists(u"c:\\TAVEX/temp"));
  EXPECT_TRUE(fs.FileExists(u"c:/tavex\\Temp/SIG.BMP"));
  EXPECT_FALSE(fs.FileExists(u"C:\\Tavex\\Temp"));
  EXPECT_FALSE(fs.FolderExists(u"C:\\Tavex\\Temp\\sig.bmp"));
  EXPECT_FALSE(fs.FileExists(u"C:\\Tavex\\Temp\\other.bmp"));
  EXPECT_EQ(fs.ReadBytes(u"C:\\Tavex\\Temp\\sig.bmp"), this->B("BM.."));
  fs.RemoveFile(u"C:\\Tavex\\Temp\\sig.bmp");
  EXPECT_FALSE(fs.FileExists(u"C:\\Tavex\\Temp\\sig.bmp"));
}

TYPED_TEST(FileSystemContract, FailuresRaiseTheFileErrorNumbers) {
  auto& fs = this->fs;
  fs.CreateFolder(u"C:\\Tavex");
  const struct {
    const char* what;
    std::function<void()> op;
    std::int32_t number;
  } cases[] = {
      {"folder below a missing one", [&] { fs.CreateFolder(u"C:\\Missing\\Inner"); }, err::kPathNotFound},
      {"folder that exists", [&] { fs.CreateFolder(u"C:\\Tavex"); }, err::kPathFileAccessError},
      {"write into a missing folder",
       [&] { fs.WriteBytes(u"C:\\Missing\\a.bin", this->B("x"), WriteMode::kReplace); }, err::kPathNotFound},
      {"append into a missing folder", [&] { fs.AppendLine(u"C:\\Missing\\log.txt", "x"); },
       err::kPathNotFound},
      {"read a missing file", [&] { fs.ReadBytes(u"C:\\Tavex\\none.bin"); }, err::kFileNotFound},
      {"remove a missing file", [&] { fs.RemoveFile(u"C:\\Tavex\\none.bin"); }, err::kFileNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(this->ErrorOf(c.op), c.number) << c.what;
}

TYPED_TEST(FileSystemContract, WriteModesReplaceOrOverwriteTheStart) {
  auto& fs = this->fs;
  const String path = u"C:\\data.bin";
  fs.WriteBytes(path, this->B("XY"), WriteMode::kOverwriteStart);
  EXPECT_EQ(fs.ReadBytes(path), this->B("XY"));
  fs.WriteBytes(path, this->B("abcdef"), WriteMode::kReplace);
  fs.WriteBytes(path, this->B("XY"), WriteMode::kOverwriteStart);
  EXPECT_EQ(fs.ReadBytes(path), this->B("XYcdef"));
  fs.WriteBytes(path, this->B("Q"), WriteMode::kReplace);
  EXPECT_EQ(fs.ReadBytes(path), this->B("Q"));
  fs.WriteBytes(path, {}, WriteMode::kReplace);
  EXPECT_EQ(fs.ReadBytes(path), Bytes{});
}

TYPED_TEST(FileSystemContract, AppendLineEndsEachLineWithCrLf) {
  auto& fs = this->fs;
  fs.CreateFolder(u"C:\\Logs");
  fs.AppendLine(u"C:\\Logs\\jdoe.log", "first");
  fs.AppendLine(u"c:/logs/JDOE.LOG", "");
  fs.AppendLine(u"C:\\Logs\\jdoe.log", "caf\xE9");
  EXPECT_EQ(fs.ReadBytes(u"C:\\Logs\\jdoe.log"), this->B("first\r\n\r\ncaf\xE9\r\n"));
}

TYPED_TEST(FileSystemContract, ListFilesMatchesThePatternWithoutCase) {
  auto& fs = this->fs;
  fs.CreateFolder(u"C:\\Img");
  for (const char16_t* name : {u"jdoe_20261214.bmp", u"JDOE_2025.BMP", u"jdoe_x.bmp", u"other_2026.bmp",
                               u"jdoe_2026.jpg", u"jdoe_20.bmpx"}) {
    fs.WriteBytes(String(u"C:\\Img\\") + name, this->B("x"), WriteMode::kReplace);
  }
  fs.CreateFolder(u"C:\\Img\\jdoe_20sub.bmp");
  EXPECT_EQ(fs.ListFiles(u"C:\\Img\\", u"jdoe_20*.bmp"),
            (std::vector<String>{u"JDOE_2025.BMP", u"jdoe_20261214.bmp"}));
  EXPECT_EQ(fs.ListFiles(u"C:/img", u"?doe_x.*"), (std::vector<String>{u"jdoe_x.bmp"}));
  EXPECT_TRUE(fs.ListFiles(u"C:\\Nowhere", u"*").empty());
}

}  // namespace
}  // namespace plumeta
