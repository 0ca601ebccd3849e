/*
 * Typed test suite that each FileSystem implementation must pass, using only the FileSystem
 * interface. Every test gets a fresh fixture holding the implementation and its empty folder. The
 * tests cover existence checks, error numbers, write modes, appends, listing and bounded reads.
 * Paths mix "\" and "/" and letter case on purpose, so every test also checks that paths match
 * without regard to case or separator. Failures are checked as raised error numbers, and for
 * bounded reads also as error texts.
 */
#pragma once

// What every FileSystem promises. A test file instantiates the suite with its
// implementations: each is a type with a member `files` and a member `folder`,
// the path of an empty folder (ending with a separator) that the test may fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/AutomationError.h"
#include "helpers/ErrorOf.h"
#include "platform/FileSystem.h"

namespace plumeta::contract {

template <class Impl>
class FileSystemContract : public ::testing::Test {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  Impl impl;
  // fs is bound to impl.files when the fixture is built. It must stay declared after impl, or it
  // would refer to a member not yet constructed.
  FileSystem& fs = impl.files;

  // Returns the path of a name in the test's folder.
  String P(StringView relative) const { return impl.folder + String(relative); }

  static Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
};

TYPED_TEST_SUITE_P(FileSystemContract);

TYPED_TEST_P(FileSystemContract, FilesAndFoldersExistAndGoAway) {
  auto& fs = this->fs;
  // Every implementation must report a drive root as an existing folder.
  EXPECT_TRUE(fs.FolderExists(u"C:\\"));
  EXPECT_TRUE(fs.FolderExists(this->impl.folder));
  fs.CreateFolder(this->P(u"Tavex"));
  // A path ending in a separator, and a "/" after a parent made with "\", are both accepted.
  fs.CreateFolder(this->P(u"Tavex/Temp/"));
  fs.WriteBytes(this->P(u"Tavex\\Temp\\sig.bmp"), this->B("BM.."), WriteMode::kReplace);
  // "TAVEX/temp" finds the folder made as "Tavex/Temp/", so matching ignores case and separator.
  EXPECT_TRUE(fs.FolderExists(this->P(u"TAVEX/temp")));
  EXPECT_TRUE(fs.FileExists(this->P(u"tavex\\Temp/SIG.BMP")));
  // Each query checks the kind as well as the name: a folder is not a file, and a file is not a
  // folder.
  EXPECT_FALSE(fs.FileExists(this->P(u"Tavex\\Temp")));
  EXPECT_FALSE(fs.FolderExists(this->P(u"Tavex\\Temp\\sig.bmp")));
  EXPECT_FALSE(fs.FileExists(this->P(u"Tavex\\Temp\\other.bmp")));
  EXPECT_EQ(fs.ReadBytes(this->P(u"Tavex\\Temp\\sig.bmp")), this->B("BM.."));
  fs.RemoveFile(this->P(u"Tavex\\Temp\\sig.bmp"));
  EXPECT_FALSE(fs.FileExists(this->P(u"Tavex\\Temp\\sig.bmp")));
}

TYPED_TEST_P(FileSystemContract, FailuresRaiseTheFileErrorNumbers) {
  auto& fs = this->fs;
  fs.CreateFolder(this->P(u"Tavex"));
  const struct {
    const char* what;
    std::function<void()> op;
    std::int32_t number;
  } cases[] = {
      {"folder below a missing one", [&] { fs.CreateFolder(this->P(u"Missing\\Inner")); },
       err::kPathNotFound},
      {"folder that exists", [&] { fs.CreateFolder(this->P(u"Tavex")); }, err::kPathFileAccessError},
      {"write into a missing folder",
       [&] { fs.WriteBytes(this->P(u"Missing\\a.bin"), this->B("x"), WriteMode::kReplace); },
       err::kPathNotFound},
      {"append into a missing folder", [&] { fs.AppendLine(this->P(u"Missing\\log.txt"), "x"); },
       err::kPathNotFound},
      {"open for appending in a missing folder", [&] { fs.OpenForAppend(this->P(u"Missing\\log.txt")); },
       err::kPathNotFound},
      {"open a folder for appending", [&] { fs.OpenForAppend(this->P(u"Tavex")); },
       err::kPathFileAccessError},
      {"append to a folder", [&] { fs.AppendLine(this->P(u"Tavex"), "x"); }, err::kPathFileAccessError},
      {"append bytes into a missing folder", [&] { fs.AppendBytes(this->P(u"Missing\\log.txt"), "x"); },
       err::kPathNotFound},
      {"append bytes to a folder", [&] { fs.AppendBytes(this->P(u"Tavex"), "x"); },
       err::kPathFileAccessError},
      {"read a missing file", [&] { fs.ReadBytes(this->P(u"Tavex\\none.bin")); }, err::kFileNotFound},
      {"remove a missing file", [&] { fs.RemoveFile(this->P(u"Tavex\\none.bin")); }, err::kFileNotFound},
  };
  // ErrorOf runs the operation and returns the number it raised. The case text names the operation
  // whose number was wrong.
  for (const auto& c : cases) EXPECT_EQ(testing_support::ErrorOf(c.op), c.number) << c.what;
}

TYPED_TEST_P(FileSystemContract, WriteModesReplaceOrOverwriteTheStart) {
  auto& fs = this->fs;
  const String path = this->P(u"data.bin");
  // Overwriting the start of a missing file creates it holding only the new bytes.
  fs.WriteBytes(path, this->B("XY"), WriteMode::kOverwriteStart);
  EXPECT_EQ(fs.ReadBytes(path), this->B("XY"));
  fs.WriteBytes(path, this->B("abcdef"), WriteMode::kReplace);
  // Only the first two bytes change: "abcdef" becomes "XYcdef" and keeps its length.
  fs.WriteBytes(path, this->B("XY"), WriteMode::kOverwriteStart);
  EXPECT_EQ(fs.ReadBytes(path), this->B("XYcdef"));
  fs.WriteBytes(path, this->B("Q"), WriteMode::kReplace);
  EXPECT_EQ(fs.ReadBytes(path), this->B("Q"));
  // Replacing with no bytes leaves an empty file, not a missing one.
  fs.WriteBytes(path, {}, WriteMode::kReplace);
  EXPECT_EQ(fs.ReadBytes(path), typename TestFixture::Bytes{});
}

TYPED_TEST_P(FileSystemContract, AppendLineEndsEachLineWithCrLf) {
  auto& fs = this->fs;
  fs.CreateFolder(this->P(u"Logs"));
  fs.AppendLine(this->P(u"Logs\\jdoe.log"), "first");
  // The path in other case and with "/" reaches the same file, and an empty text still adds CR LF.
  fs.AppendLine(this->P(u"logs/JDOE.LOG"), "");
  fs.AppendLine(this->P(u"Logs\\jdoe.log"), "caf\xE9");
  // The expected bytes are "first" CR LF, the empty line's CR LF, then byte 0xE9 exactly as given.
  EXPECT_EQ(fs.ReadBytes(this->P(u"Logs\\jdoe.log")), this->B("first\r\n\r\ncaf\xE9\r\n"));
}

TYPED_TEST_P(FileSystemContract, AppendBytesAddsThemAsTheyAre) {
  auto& fs = this->fs;
  const String path = this->P(u"boxes.log");
  fs.AppendBytes(path, "first\n");
  fs.AppendBytes(this->P(u"BOXES.LOG"), "");
  // The bytes go in as they are, including the zero byte and the lone CR, and no line ending is
  // added.
  fs.AppendBytes(path, std::string_view("caf\xC3\xA9\0\r", 7));
  fs.AppendLine(path, "line");
  // 6 + 0 + 7 + 6 bytes make 19. Only the AppendLine call adds CR LF.
  EXPECT_EQ(fs.ReadBytes(path), this->B(std::string_view("first\ncaf\xC3\xA9\0\rline\r\n", 19)));
}

TYPED_TEST_P(FileSystemContract, OpenForAppendCreatesTheFileAndWritesNothing) {
  auto& fs = this->fs;
  const String path = this->P(u"new.log");
  fs.OpenForAppend(path);
  // A new file is created empty, and opening an existing file leaves its content as it was.
  EXPECT_EQ(fs.ReadBytes(path), typename TestFixture::Bytes{});
  fs.AppendLine(path, "a");
  fs.OpenForAppend(path);
  EXPECT_EQ(fs.ReadBytes(path), this->B("a\r\n"));
}

TYPED_TEST_P(FileSystemContract, ListFilesMatchesThePatternWithoutCase) {
  auto& fs = this->fs;
  fs.CreateFolder(this->P(u"Img"));
  for (const char16_t* name : {u"jdoe_20261214.bmp", u"JDOE_2025.BMP", u"jdoe_x.bmp", u"other_2026.bmp",
                               u"jdoe_2026.jpg", u"jdoe_20.bmpx"}) {
    fs.WriteBytes(this->P(u"Img\\") + name, this->B("x"), WriteMode::kReplace);
  }
  fs.CreateFolder(this->P(u"Img\\jdoe_20sub.bmp"));
  // "*" matches any run of characters, and the whole name must match. "jdoe_20.bmpx", "jdoe_x.bmp"
  // and "other_2026.bmp" fail the pattern. The folder "jdoe_20sub.bmp" is left out because only
  // files are listed. Names come back without their folder.
  EXPECT_EQ(fs.ListFiles(this->P(u"Img\\"), u"jdoe_20*.bmp"),
            (std::vector<String>{u"JDOE_2025.BMP", u"jdoe_20261214.bmp"}));
  // "?" matches one character, and a folder path in other case without a trailing separator works.
  EXPECT_EQ(fs.ListFiles(this->P(u"img"), u"?doe_x.*"), (std::vector<String>{u"jdoe_x.bmp"}));
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(fs.ListFiles(this->P(u"Nowhere"), u"*").empty());
}

TYPED_TEST_P(FileSystemContract, ReadRegularFileReadsUpToTheBoundAndRefusesTheRest) {
  auto& fs = this->fs;
  fs.CreateFolder(this->P(u"Sig"));
  fs.WriteBytes(this->P(u"Sig\\a.sig"), this->B("PZSIG\x01"), WriteMode::kReplace);
  fs.WriteBytes(this->P(u"Sig\\empty.sig"), {}, WriteMode::kReplace);
  const typename TestFixture::Bytes big(70000, 'x');  // more than one read's buffer
  fs.WriteBytes(this->P(u"Sig\\big.sig"), big, WriteMode::kReplace);
  // A file exactly as long as the bound is read whole, and an empty file fits a bound of 0.
  EXPECT_EQ(fs.ReadRegularFile(this->P(u"sig/A.SIG"), 6), this->B("PZSIG\x01"));
  EXPECT_EQ(fs.ReadRegularFile(this->P(u"Sig\\empty.sig"), 0), typename TestFixture::Bytes{});
  EXPECT_EQ(fs.ReadRegularFile(this->P(u"Sig\\big.sig"), 70000), big);

  const std::string access = "Path/File access error: ";
  const struct {
    const char* what;
    const char16_t* path;
    std::uint64_t bound;
    std::pair<std::int32_t, std::string> error;
  } cases[] = {
      {"one byte over the bound",
       u"Sig\\a.sig",
       5,
       {err::kPathFileAccessError, access + "the file holds more than 5 bytes"}},
      {"a bound of 0",
       u"Sig\\a.sig",
       0,
       {err::kPathFileAccessError, access + "the file holds more than 0 bytes"}},
      {"a large file one byte over",
       u"Sig\\big.sig",
       69999,
       {err::kPathFileAccessError, access + "the file holds more than 69999 bytes"}},
      {"a folder", u"Sig", 100, {err::kPathFileAccessError, access + "not a regular file"}},
      {"a folder with a separator",
       u"Sig\\",
       100,
       {err::kPathFileAccessError, access + "not a regular file"}},
      {"a missing file", u"Sig\\none.sig", 100, {err::kFileNotFound, "File not found"}},
  };
  // ErrorTextOf returns the raised number together with its text, so the wording is part of the
  // contract. A file one byte over names the bound. A folder gives "not a regular file", with or
  // without a trailing separator.
  for (const auto& c : cases)
    EXPECT_EQ(testing_support::ErrorTextOf([&] { fs.ReadRegularFile(this->P(c.path), c.bound); }), c.error)
        << c.what;
}

// Every TYPED_TEST_P above must be listed here, because googletest reports an error when the
// defined and registered tests of a suite differ.
REGISTER_TYPED_TEST_SUITE_P(FileSystemContract, FilesAndFoldersExistAndGoAway,
                            FailuresRaiseTheFileErrorNumbers, WriteModesReplaceOrOverwriteTheStart,
                            AppendLineEndsEachLineWithCrLf, AppendBytesAddsThemAsTheyAre,
                            OpenForAppendCreatesTheFileAndWritesNothing,
                            ListFilesMatchesThePatternWithoutCase,
                            ReadRegularFileReadsUpToTheBoundAndRefusesTheRest);

}  // namespace plumeta::contract
