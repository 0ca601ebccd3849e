/*
 * Tests how DriveMappedFileSystem turns Windows-style paths into files under drive_<letter>
 * folders of a temporary machine root. The cases cover separators, a missing drive letter, "." and
 * ".." kept inside the drive, and names that match existing ones without regard to case. Other
 * cases cover listing only regular files, replacing files without leaving temporary files, and the
 * automation error numbers raised for bad paths and folders. Each test gets a fresh TempRoot
 * through the fixture.
 */
#include "adapters/posix/DriveMappedFileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "TempRoot.h"
#include "adapters/posix/DrivePath.h"
#include "automation/AutomationError.h"
#include "helpers/ErrorOf.h"

namespace plumeta::adapters {
namespace {

using testing_support::TempRoot;

class DriveMappedFileSystemTest : public ::testing::Test {
 protected:
  TempRoot root;
  DriveMappedFileSystem files{MachineRoot(root.Path())};

  std::string Relative(StringView path) {
    const auto host = files.HostPath(path);
    return host ? host->lexically_relative(root.Path()).string() : "<none>";
  }
};

TEST_F(DriveMappedFileSystemTest, WindowsPathsMapIntoTheirDriveFolder) {
  // Either separator works and doubled ones collapse. A path without a drive goes to drive C, the
  // drive letter may be lower case, a trailing separator is dropped, and ".." never climbs above
  // the drive's folder: "C:\..\..\etc\passwd" ends in drive_c/etc/passwd.
  const struct {
    const char16_t* path;
    const char* host;
  } cases[] = {
      {u"C:\\X\\Y", "drive_c/X/Y"},
      {u"C:/X/Y", "drive_c/X/Y"},
      {u"c:\\X/Y\\\\Z", "drive_c/X/Y/Z"},
      {u"\\Scrivex.ini", "drive_c/Scrivex.ini"},
      {u"/Scrivex.ini", "drive_c/Scrivex.ini"},
      {u"Tavex\\Temp", "drive_c/Tavex/Temp"},
      {u"D:\\Data\\Img\\", "drive_d/Data/Img"},
      {u"z:", "drive_z"},
      {u"C:\\A\\.\\B\\..\\C", "drive_c/A/C"},
      {u"C:\\..\\..\\etc\\passwd", "drive_c/etc/passwd"},
      {u"C:\\A\\..\\..\\..\\B", "drive_c/B"},
      {u"..\\..\\..", "drive_c"},
      {u"D:/../drive_c/secret", "drive_d/drive_c/secret"},
  };
  for (const auto& c : cases) EXPECT_EQ(Relative(c.path), c.host) << ToUtf8(c.path);
  // The length 6 keeps the NUL inside the string, and a path holding NUL maps to nothing.
  EXPECT_EQ(Relative(String(u"C:\\a\0b", 6)), "<none>");
  // Every drive's root exists.
  EXPECT_TRUE(files.FolderExists(u"C:\\"));
  // A drive written as just "d:", in lower case, also counts as its root.
  EXPECT_TRUE(files.FolderExists(u"d:"));
}

// A file system on one folder (the machine root's own files): drive C is the
// folder itself, with ".." kept inside it, and there is no other drive.
TEST_F(DriveMappedFileSystemTest, OnAFolderDriveCIsTheFolderAndNoOtherDriveExists) {
  // OnFolder maps drive C straight onto logs, without a drive_c folder under it.
  DriveMappedFileSystem beside = DriveMappedFileSystem::OnFolder(root.Path() / "logs");
  const auto relative = [&](StringView path) {
    const auto host = beside.HostPath(path);
    return host ? host->lexically_relative(root.Path()).string() : "<none>";
  };
  EXPECT_EQ(relative(u"C:\\messagebox.log"), "logs/messagebox.log");
  // ".." stops at the folder itself, so the path stays inside logs.
  EXPECT_EQ(relative(u"C:\\..\\registry\\HKLM.reg"), "logs/registry/HKLM.reg");
  EXPECT_EQ(relative(u"D:\\messagebox.log"), "<none>");
  EXPECT_FALSE(beside.FolderExists(u"D:\\"));
  // No other drive exists on a folder file system, so writing to D: raises an error instead of
  // creating one.
  EXPECT_EQ(testing_support::ErrorOf([&] { beside.AppendBytes(u"D:\\x.log", "x"); }),
            err::kBadFileNameOrNumber);
  beside.AppendBytes(u"C:\\messagebox.log", "line\n");  // the folder is made as drive C's
  EXPECT_EQ(root.Read("logs/messagebox.log"), "line\n");
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "logs" / "drive_c"));
}

TEST_F(DriveMappedFileSystemTest, DotDotCannotWriteOutsideTheDrive) {
  files.WriteBytes(u"C:\\..\\..\\..\\outside.txt", {'x'}, WriteMode::kReplace);
  files.AppendLine(u"C:/../../appended.txt", "y");
  EXPECT_EQ(root.Read("drive_c/outside.txt"), "x");
  // AppendLine ends each line with CR LF.
  EXPECT_EQ(root.Read("drive_c/appended.txt"), "y\r\n");
  EXPECT_FALSE(std::filesystem::exists(root.Path().parent_path() / "outside.txt"));
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "outside.txt"));
}

// The later paths spell names in other cases, yet they reach the folders and file first created,
// and the file keeps the name of its first write.
TEST_F(DriveMappedFileSystemTest, ExistingNamesMatchWithoutCaseAndNewOnesKeepTheirs) {
  files.CreateFolder(u"C:\\Tavex");
  files.CreateFolder(u"C:\\TAVEX\\Temp");
  files.WriteBytes(u"c:/tavex/TEMP/Sig.bmp", {'1'}, WriteMode::kReplace);
  files.WriteBytes(u"C:\\Tavex\\Temp\\SIG.BMP", {'2'}, WriteMode::kReplace);
  EXPECT_EQ(root.Read("drive_c/Tavex/Temp/Sig.bmp"), "2");
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "drive_c/TAVEX"));
}

TEST_F(DriveMappedFileSystemTest, ListFilesListsOnlyRegularFilesOfTheFolderItself) {
  // Besides the one regular match, the folder holds a file named with literal backslashes,
  // symlinks to a file outside, to the system root and to nothing, and a FIFO. None of these may
  // be listed.
  root.Write("drive_c/Img/jdoe_20a.bmp", "x");
  root.Write("drive_c/outside.bmp", "keep");
  root.Write("drive_c/Img/jdoe_20\\..\\..\\outside.bmp", "named with backslashes");
  const auto img = root.Path() / "drive_c/Img";
  std::filesystem::create_symlink("../outside.bmp", img / "jdoe_20link.bmp");
  std::filesystem::create_symlink("/", img / "jdoe_20root.bmp");
  std::filesystem::create_symlink("missing", img / "jdoe_20dangling.bmp");
  ASSERT_EQ(::mkfifo((img / "jdoe_20fifo.bmp").c_str(), 0600), 0);
  EXPECT_EQ(files.ListFiles(u"C:\\Img\\", u"jdoe_20*.bmp"), std::vector<String>{u"jdoe_20a.bmp"});
}

// Two replaces of the same file must end with that file alone in the drive folder.
TEST_F(DriveMappedFileSystemTest, ReplacingLeavesNoTemporaryFileBehind) {
  files.WriteBytes(u"C:\\a.bin", {'1', '2'}, WriteMode::kReplace);
  files.WriteBytes(u"C:\\a.bin", {'3'}, WriteMode::kReplace);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(root.Path() / "drive_c")) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "a.bin");
  }
  EXPECT_EQ(entries, 1);
}

// A path with a NUL is reported missing by FileExists but raises an error from ReadBytes.
TEST_F(DriveMappedFileSystemTest, BadPathsAndFoldersRaiseFileErrors) {
  const String nul_path(u"C:\\a\0b", 6);
  EXPECT_FALSE(files.FileExists(nul_path));
  EXPECT_EQ(testing_support::ErrorOf([&] { files.ReadBytes(nul_path); }), err::kBadFileNameOrNumber);
  files.CreateFolder(u"C:\\Dir");
  EXPECT_EQ(testing_support::ErrorOf([&] { files.ReadBytes(u"C:\\Dir"); }), err::kPathFileAccessError);
  EXPECT_EQ(testing_support::ErrorOf([&] { files.WriteBytes(u"C:\\Dir", {'x'}, WriteMode::kReplace); }),
            err::kPathFileAccessError);
  // Creating the drive root, which always exists, is an access error.
  EXPECT_EQ(testing_support::ErrorOf([&] { files.CreateFolder(u"C:\\"); }), err::kPathFileAccessError);
  // Skipped for root, whom folder permissions do not stop.
  if (::geteuid() != 0) {
    ::chmod((root.Path() / "drive_c/Dir").c_str(), 0555);
    EXPECT_EQ(testing_support::ErrorOf([&] { files.WriteBytes(u"C:\\Dir\\x", {'x'}, WriteMode::kReplace); }),
              err::kPermissionDenied);
    EXPECT_EQ(testing_support::ErrorOf([&] { files.AppendLine(u"C:\\Dir\\x", "x"); }),
              err::kPermissionDenied);
    ::chmod((root.Path() / "drive_c/Dir").c_str(), 0755);
  }
}

// Leftovers are named "." plus the target's name plus a suffix. A replace removes those of its own
// target that no writer holds locked, and keeps the locked one and another target's.
TEST_F(DriveMappedFileSystemTest, AReplaceRemovesTheLeftoversOfKilledWriters) {
  const std::filesystem::path folder = root.Path() / "drive_c" / "Img";
  root.Write("drive_c/Img/.sig.bmp.a1B2c3", "half written");
  root.Write("drive_c/Img/.sig.bmp.Zz9Yy8", "");
  root.Write("drive_c/Img/.sig.bmp.Qq7Ww6", "a writer still at work");
  root.Write("drive_c/Img/.other.bmp.a1B2c3", "another target's");
  // A live writer holds its temporary file locked.
  const int live = ::open((folder / ".sig.bmp.Qq7Ww6").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  // flock stands in for the live writer's lock on its temporary file.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  files.WriteBytes(u"C:\\Img\\sig.bmp", {'B', 'M'}, WriteMode::kReplace);
  ::close(live);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".other.bmp.a1B2c3", ".sig.bmp.Qq7Ww6", "sig.bmp"}));
  EXPECT_EQ(root.Read("drive_c/Img/sig.bmp"), "BM");
}

}  // namespace
}  // namespace plumeta::adapters
