/*
 * Tests the path and file helpers against the fixture's fake file system and message boxes.
 * Folders are created one level at a time, and existence checks turn failures into a warning box
 * and false. The plain string helpers for trailing slashes, image extensions and edition version
 * text are tested without the fixture.
 */
#include "support/FileRoutines.h"

#include "SupportFixture.h"
#include "support/Version.h"

namespace plumeta {
namespace {

using FileRoutinesTest = SupportFixture;

TEST_F(FileRoutinesTest, CreatesEachMissingLevelFromTheTop) {
  // With a trailing slash, both levels are created from the drive down, and each is recorded with
  // its trailing separator.
  CreateAllFoldersInPath(globals, u"C:/Tavex/Temp/");
  EXPECT_EQ(fake.files.CreatedFolders(), (std::vector<String>{u"C:/Tavex/", u"C:/Tavex/Temp/"}));
  CreateAllFoldersInPath(globals, u"D:\\Data\\Img");
  EXPECT_EQ(fake.files.CreatedFolders(),
            (std::vector<String>{u"C:/Tavex/", u"C:/Tavex/Temp/", u"D:\\Data\\", u"D:\\Data\\Img\\"}));
  CreateAllFoldersInPath(globals, u"C:/Tavex/Temp/");  // nothing left to create
  // Still four, because levels that already exist are not created again.
  EXPECT_EQ(fake.files.CreatedFolders().size(), 4u);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(FileRoutinesTest, AFolderThatCannotBeCreatedIsReportedWithItsPath) {
  // Only the upper level fails, with 70. The lower level then fails with 76, path not found, since
  // its parent was never made, and both failures are reported with the full path.
  fake.files.FailCreateFolder(u"E:\\Locked\\", err::kPermissionDenied);
  CreateAllFoldersInPath(globals, u"E:\\Locked\\Below");
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{
                u"ERROR #70 GlobalVars:CreateAllFoldersInPath:140  Permission denied creating folder "
                u"'E:\\Locked\\' in path 'E:\\Locked\\Below\\'",
                u"ERROR #76 GlobalVars:CreateAllFoldersInPath:140  Path not found creating folder "
                u"'E:\\Locked\\Below\\' in path 'E:\\Locked\\Below\\'"}));
}

TEST_F(FileRoutinesTest, ExistenceFailuresAreReportedAndReadFalse) {
  fake.files.AddFile(u"C:\\Logs\\a.txt", {1});
  // The lookup ignores case and treats forward and back slashes alike, so c:/logs/A.TXT finds
  // C:\Logs\a.txt.
  EXPECT_TRUE(FileExists(globals, u"c:/logs/A.TXT"));
  EXPECT_FALSE(FileExists(globals, u"C:\\Logs\\b.txt"));
  EXPECT_TRUE(FolderExists(globals, u"C:\\Logs\\"));
  // While every file call fails, both checks read false instead of passing the error on.
  fake.files.FailEverything(err::kPermissionDenied);
  EXPECT_FALSE(FileExists(globals, u"C:\\Logs\\a.txt"));
  EXPECT_FALSE(FolderExists(globals, u"C:\\Logs"));
  // Turns the failures off again so the file system behaves normally for the rest of the test.
  fake.files.FailEverything(0);
  // The log fails too while the file system does; the reports are the warning boxes.
  std::vector<String> texts;
  for (const auto& box : fake.boxes.boxes) {
    if (box.kind == fakes::RecordingMessageBoxes::Box::kWarning) texts.push_back(box.text);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], u"ERROR #70 GlobalVars:FileExists:30  Permission denied");
  EXPECT_EQ(texts[1], u"ERROR #70 GlobalVars:FolderExists:30  Permission denied");
}

TEST(FileRoutines, AddTrailingSlashAndImageExt) {
  EXPECT_EQ(AddTrailingSlash(u"C:/Temp"), u"C:/Temp/");
  EXPECT_EQ(AddTrailingSlash(u"C:\\Temp\\"), u"C:\\Temp\\");
  EXPECT_EQ(AddTrailingSlash(u"C:/Temp/"), u"C:/Temp/");
  // An empty path becomes a lone forward slash.
  EXPECT_EQ(AddTrailingSlash(u""), u"/");
  // Codes 0 to 2 give .bmp, 3 and 4 give .jpg, 5 and 6 give .tif, 7 gives .wmf and 8 gives .emf.
  // Every other code, above or below that range, gives .img.
  const std::pair<std::int16_t, const char16_t*> cases[] = {
      {0, u".bmp"}, {1, u".bmp"}, {2, u".bmp"}, {3, u".jpg"}, {4, u".jpg"},   {5, u".tif"},
      {6, u".tif"}, {7, u".wmf"}, {8, u".emf"}, {9, u".img"}, {100, u".img"}, {-1, u".img"}};
  for (const auto& [code, ext] : cases) EXPECT_EQ(ImageExt(code), ext) << code;
}

// Each edition maps to its own leading number followed by 5.92.0; the k2016 edition's text begins
// with 2017.
TEST(Version, EachEditionHasItsMajorNumber) {
  EXPECT_EQ(VersionText(HostEdition::k2018), u"2018.5.92.0");
  EXPECT_EQ(VersionText(HostEdition::k2015), u"2015.5.92.0");
  EXPECT_EQ(VersionText(HostEdition::k2014), u"2014.5.92.0");
  EXPECT_EQ(VersionText(HostEdition::k2016), u"2017.5.92.0");
}

}  // namespace
}  // namespace plumeta
