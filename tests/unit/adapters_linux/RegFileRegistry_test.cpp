/*
 * Exercises a registry kept as regedit export files, one per hive, in the root's registry folder.
 * The tests cover reading an administrator's file in UTF-8 or UTF-16, writing, and sharing with
 * other instances and processes. They also cover refusing corrupt or overly deep files, clearing
 * the temporary files that killed writers leave, and the change count in the .lock file. Each test
 * gets a fresh temporary root; the fixture's Read opens a key, reads one value and closes the key
 * again. Text crosses the ANSI code page through IconvCodePage, so a UTF-8 é in a file reads as
 * the single byte 0xE9.
 */
#include "adapters/posix/RegFileRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TempRoot.h"
#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/MachineRoot.h"
#include "adapters/posix/PosixProcesses.h"
#include "formats/RegFile.h"

namespace plumeta::adapters {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TempRoot;

// The settings key as the program holds it: two backslashes at each separator.
constexpr std::string_view kSettingsKey = "SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties";

class RegFileRegistryTest : public ::testing::Test {
 protected:
  TempRoot root;
  IconvCodePage codepage;
  // Built after root and codepage, as declaration order requires, and bound to root/registry.
  RegFileRegistry registry{MachineRoot(root.Path()).RegistryFolder(), codepage};

  // Returns the text of a value read as the settings code reads it, or
  // "<status>".
  std::string Read(Registry& r, RegKey hive, std::string_view path, std::string_view name) {
    RegKey key = 0;
    // A failed open gives its status in angle brackets, for example "<2>" for a missing key.
    if (const RegStatus s = r.OpenKey(hive, path, key); s != reg::kSuccess)
      return "<" + std::to_string(s) + ">";
    std::uint32_t type = 0;
    Bytes data;
    const RegStatus s = r.ReadValue(key, name, 4096, type, data);
    r.CloseKey(key);
    if (s != reg::kSuccess) return "<" + std::to_string(s) + ">";
    return std::to_string(type) + ":" + std::string(data.begin(), data.end());
  }
};

// UTF-8 text with doubled backslashes inside quoted values, one dword, and é in UTF-8.
const char kAdminFile[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties]"
    "\r\n"
    "\"LogFilePath\"=\"C:\\\\Tavex\\\\Logs\\\\\"\r\n"
    "\"LogEnabled\"=\"1\"\r\n"
    "\"ImagePath\"=\"C:\\\\Tavex\\\\Caf\xC3\xA9\\\\\"\r\n"
    "\"ImageFileFormat\"=dword:00000003\r\n";

// Turns UTF-8 into UTF-16LE bytes after the FF FE byte order mark, low byte first, so 'W' becomes
// 57 00.
std::string Utf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (char16_t c : FromUtf8(utf8)) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST_F(RegFileRegistryTest, TheSettingsKeyReadsWhatAnAdministratorWrote) {
  // The same checks run against the UTF-8 and the UTF-16 form of the file.
  for (const std::string& file : {std::string(kAdminFile), Utf16(kAdminFile)}) {
    root.Write("registry/HKLM.reg", file);
    // The doubled backslashes read back as single ones, followed by a closing NUL; type 1 is
    // REG_SZ.
    EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "LogFilePath"),
              "1:C:\\Tavex\\Logs\\" + std::string(1, '\0'));
    // Value names match regardless of case.
    EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "logenabled"), std::string("1:1\0", 4));
    // Text crosses the ANSI code page: é is one byte.
    EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "ImagePath"),
              std::string("1:C:\\Tavex\\Caf\xE9\\\0", 17));
    // Type 4 is a dword, stored as four little-endian bytes: 3, 0, 0, 0.
    EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "ImageFileFormat"),
              std::string("4:\x03\0\0\0", 6));
    // HKCU has no such key, so the read gives 2.
    EXPECT_EQ(Read(registry, kHkeyCurrentUser, kSettingsKey, "LogFilePath"), "<2>");
  }
}

TEST_F(RegFileRegistryTest, AMissingHiveIsEmptyAndReadingCreatesNothing) {
  EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "LogFilePath"), "<2>");
  // Reading a missing hive does not even create the registry folder.
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "registry"));
}

TEST_F(RegFileRegistryTest, WritesLeaveARegeditFileThatAnotherProcessReads) {
  RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyCurrentUser, kSettingsKey, "0", key), reg::kSuccess);
  // REG_SZ data is passed with its closing NUL.
  ASSERT_EQ(registry.WriteValue(key, "CapWinTop", reg::kSz, {'2', '8', '9', '5', 0}), reg::kSuccess);
  // The ANSI byte 0xE9 is written to the file as é in UTF-8.
  ASSERT_EQ(registry.WriteValue(key, "Name", reg::kSz, {'C', 'a', 'f', 0xE9, 0}), reg::kSuccess);
  ASSERT_EQ(registry.WriteValue(key, "Count", reg::kDword, {1, 0, 0, 0}), reg::kSuccess);
  ASSERT_EQ(registry.WriteValue(key, "Raw", reg::kBinary, {0x41, 0, 0x42, 0}), reg::kSuccess);
  ASSERT_EQ(registry.WriteValue(key, "Exp", reg::kExpandSz, {'%', 'T', '%', 0}), reg::kSuccess);
  ASSERT_EQ(registry.WriteValue(key, "Multi", reg::kMultiSz, {'a', 0, 'b', 0, 0}), reg::kSuccess);

  // The file is UTF-16LE with a BOM, each parent key gets its own section, and values keep their
  // write order. Expand and multi strings are stored as UTF-16 hex, so '%' becomes 25,00, while
  // binary bytes are kept exactly as given.
  EXPECT_EQ(root.Read("registry/HKCU.reg"),
            Utf16("Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_CURRENT_USER\\SOFTWARE]\r\n\r\n"
                  "[HKEY_CURRENT_USER\\SOFTWARE\\Tavex]\r\n\r\n"
                  "[HKEY_CURRENT_USER\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018]\r\n\r\n"
                  "[HKEY_CURRENT_"
                  "USER\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties]\r\n"
                  "\"CapWinTop\"=\"2895\"\r\n"
                  "\"Name\"=\"Caf\xC3\xA9\"\r\n"
                  "\"Count\"=dword:00000001\r\n"
                  "\"Raw\"=hex:41,00,42,00\r\n"
                  "\"Exp\"=hex(2):25,00,54,00,25,00,00,00\r\n"
                  "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n\r\n"));
  // No temporary file is left beside the hive.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root.Path() / "registry"))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // Only the hive and its lock file remain in the folder.
  EXPECT_EQ(names, (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));

  // A second registry object over the same folder reads what the first one wrote.
  RegFileRegistry other(MachineRoot(root.Path()).RegistryFolder(), codepage);
  EXPECT_EQ(Read(other, kHkeyCurrentUser, kSettingsKey, "capwintop"), std::string("1:2895\0", 7));
  EXPECT_EQ(Read(other, kHkeyCurrentUser, kSettingsKey, "Name"), std::string("1:Caf\xE9\0", 7));
}

TEST_F(RegFileRegistryTest, AnOpenKeySeesValuesAnotherWriterStoredSince) {
  RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, "A", "0", key), reg::kSuccess);
  RegFileRegistry other(MachineRoot(root.Path()).RegistryFolder(), codepage);
  RegKey other_key = 0;
  ASSERT_EQ(other.OpenKey(kHkeyLocalMachine, "A", other_key), reg::kSuccess);
  ASSERT_EQ(other.WriteValue(other_key, "FromOther", reg::kSz, {'o', 0}), reg::kSuccess);
  ASSERT_EQ(registry.WriteValue(key, "FromMe", reg::kSz, {'m', 0}), reg::kSuccess);
  RegValueInfo info;
  // Each writer's value survives the other's later write, and each open key sees the other's
  // value.
  EXPECT_EQ(registry.QueryValueInfo(key, "FromOther", info), reg::kSuccess);
  EXPECT_EQ(other.QueryValueInfo(other_key, "FromMe", info), reg::kSuccess);
}

TEST_F(RegFileRegistryTest, TwoProcessesWritingAtOnceLoseNoValue) {
  DriveMappedFileSystem files{MachineRoot(root.Path())};
  PosixProcesses processes(files);
  const String child = FromUtf8(PLUMETA_TEST_CHILD);
  const String root_text = FromUtf8(root.Path().string());
  // Each child writes 200 values under its prefix, named prefix0 to prefix199, with the text
  // "value " followed by the name.
  auto start = [&](const char* prefix) {
    return processes.Start(
        child, u"\"" + child + u"\" regwrite \"" + root_text + u"\" " + FromUtf8(prefix) + u" 200");
  };
  auto first = start("first");
  auto second = start("second");
  ASSERT_TRUE(first && second);
  first->Wait();
  second->Wait();
  EXPECT_EQ(first->ExitCode(), 0);
  EXPECT_EQ(second->ExitCode(), 0);

  RegFileRegistry reader(MachineRoot(root.Path()).RegistryFolder(), codepage);
  int found = 0;
  for (const char* prefix : {"first", "second"}) {
    for (int i = 0; i < 200; ++i) {
      const std::string name = prefix + std::to_string(i);
      if (Read(reader, kHkeyLocalMachine, "SOFTWARE\\\\Tavex\\\\Load", name) ==
          "1:value " + name + std::string(1, '\0')) {
        ++found;
      }
    }
  }
  // 2 × 200 = 400, so every value from both writers must be present.
  EXPECT_EQ(found, 400);
}

TEST_F(RegFileRegistryTest, ACorruptHiveIsLeftUntouchedAndReportedOnce) {
  const std::string corrupt = std::string(kAdminFile) + "\"Broken\"=dword:zz\r\n";
  root.Write("registry/HKLM.reg", corrupt);
  ::testing::internal::CaptureStderr();
  // Reads treat the corrupt hive as empty (2), while writes return kRegistryCorrupt and leave the
  // file as it is.
  EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "LogFilePath"), "<2>");
  RegKey key = 0;
  EXPECT_EQ(registry.CreateKey(kHkeyLocalMachine, kSettingsKey, "0", key), reg::kRegistryCorrupt);
  RegKey root_key = 0;
  // The empty path opens the hive's root key even while the file is corrupt.
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "", root_key), reg::kSuccess);
  EXPECT_EQ(registry.WriteValue(root_key, "X", reg::kSz, {'x', 0}), reg::kRegistryCorrupt);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(root.Read("registry/HKLM.reg"), corrupt);
  EXPECT_NE(err.find("HKLM.reg cannot be read (line 8:"), std::string::npos) << err;
  // Over the three calls the message appears once: the first and the last find land on the same
  // place.
  EXPECT_EQ(err.find("cannot be read"), err.rfind("cannot be read")) << err;

  // Once mended, the file is read and written again.
  root.Write("registry/HKLM.reg", kAdminFile);
  // The same registry object and the same root_key work again once the file is mended.
  EXPECT_EQ(Read(registry, kHkeyLocalMachine, kSettingsKey, "LogEnabled"), std::string("1:1\0", 4));
  EXPECT_EQ(registry.WriteValue(root_key, "X", reg::kSz, {'x', 0}), reg::kSuccess);
}

TEST_F(RegFileRegistryTest, NamesALineCannotHoldAreRefused) {
  RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, "A", "0", key), reg::kSuccess);
  // 87 is returned for a value name with a newline and for a key path with a carriage return; the
  // file still parses afterwards.
  EXPECT_EQ(registry.WriteValue(key, "two\nlines", reg::kSz, {'x', 0}), 87);
  RegKey bad = 0;
  EXPECT_EQ(registry.CreateKey(kHkeyLocalMachine, "A\\\\b\rc", "0", bad), 87);
  EXPECT_EQ(registry.WriteValue(key, "fine", reg::kSz, {'x', 0}), reg::kSuccess);
  const std::string file = root.Read("registry/HKLM.reg");
  EXPECT_TRUE(RegFile::Parse(file, u"HKEY_LOCAL_MACHINE").hive);
}

TEST_F(RegFileRegistryTest, KeysDeeperThan512LevelsAreRefused) {
  auto nested = [](int levels) {
    std::string path;
    // nested(3) gives "k0\\\\k1\\\\k2": levels are joined by double backslashes, and the names
    // repeat k0 to k9.
    for (int i = 0; i < levels; ++i) path += (i ? "\\\\k" : "k") + std::to_string(i % 10);
    return path;
  };
  RegKey key = 0;
  // 513 levels are refused by both create and open with 87; 512 levels are accepted and can be
  // read from another instance.
  EXPECT_EQ(registry.CreateKey(kHkeyLocalMachine, nested(513), "0", key), 87);
  EXPECT_EQ(registry.OpenKey(kHkeyLocalMachine, nested(513), key), 87);
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, nested(512), "0", key), reg::kSuccess);
  ASSERT_EQ(registry.WriteValue(key, "deep", reg::kSz, {'d', 0}), reg::kSuccess);
  RegFileRegistry other(MachineRoot(root.Path()).RegistryFolder(), codepage);
  EXPECT_EQ(Read(other, kHkeyLocalMachine, nested(512), "deep"), std::string("1:d\0", 4));

  // A file with a deeper key line is refused as a whole, with the one line.
  std::string line = "[HKEY_LOCAL_MACHINE";
  for (int i = 0; i < 513; ++i) line += "\\k";
  root.Write("registry/HKLM.reg", std::string(kAdminFile) + line + "]\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Read(other, kHkeyLocalMachine, kSettingsKey, "LogEnabled"), "<2>");
  EXPECT_EQ(other.CreateKey(kHkeyLocalMachine, "A", "0", key), reg::kRegistryCorrupt);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("HKLM.reg cannot be read (line 8: a key is nested deeper than 512 levels)"),
            std::string::npos)
      << err;
  // A single newline shows that the read and the create together produced one message.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(RegFileRegistryTest, AWriteRemovesTheTemporaryFilesOfKilledWriters) {
  // What writers killed between writing and renaming leave behind.
  root.Write("registry/.HKLM.reg.a1B2c3", "half");
  root.Write("registry/.HKLM.reg.Zz9Yy8", "");
  // Not theirs: another hive's writer, and files of other names.
  root.Write("registry/.HKCU.reg.a1B2c3", "other hive");
  root.Write("registry/.HKLM.reg.longer-name", "kept");
  root.Write("registry/notes.txt", "kept");
  RegKey key = 0;
  // This write removes .HKLM.reg. plus six characters, but keeps the HKCU file, the longer name
  // and notes.txt.
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, "A", "0", key), reg::kSuccess);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root.Path() / "registry"))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".HKCU.reg.a1B2c3", ".HKLM.reg.longer-name", "HKLM.reg",
                                             "HKLM.reg.lock", "notes.txt"}));
}

TEST_F(RegFileRegistryTest, EveryWriteRaisesTheChangeCountThatReadersCheck) {
  RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, "A", "0", key), reg::kSuccess);
  RegFileRegistry reader(MachineRoot(root.Path()).RegistryFolder(), codepage);
  for (char c : std::string("xyz")) {
    // Values of one size: only the count and the file's identity tell them apart.
    ASSERT_EQ(registry.WriteValue(key, "v", reg::kSz, {static_cast<std::uint8_t>(c), 0}), reg::kSuccess);
    // The reader sees each new value at once, even though all three values have the same size.
    EXPECT_EQ(Read(reader, kHkeyLocalMachine, "A", "v"), std::string("1:") + c + '\0');
  }
  // The key and the three values: four writes. A write that changes nothing
  // leaves file and count alone.
  EXPECT_EQ(root.Read("registry/HKLM.reg.lock"), "00000000000000000004\n");
  // Writing "z" again stores the same data, so the count and the file stay as they were.
  ASSERT_EQ(registry.WriteValue(key, "v", reg::kSz, {'z', 0}), reg::kSuccess);
  EXPECT_EQ(root.Read("registry/HKLM.reg.lock"), "00000000000000000004\n");
  // The hive itself stays a plain export.
  EXPECT_EQ(root.Read("registry/HKLM.reg").substr(0, 4), std::string("\xFF\xFEW\0", 4));
}

}  // namespace
}  // namespace plumeta::adapters
