// One suite for every IniFile: the in-memory fake and INI files on the drive
// folders.
#include <gtest/gtest.h>

#include <map>

#include "TempRoot.h"
#include "adapters/linux/DriveMappedFileSystem.h"
#include "adapters/linux/IconvCodePage.h"
#include "adapters/linux/LinuxIniFile.h"
#include "fakes/FakeIniFile.h"

namespace plumeta {
namespace {

struct FakeIniImpl {
  fakes::FakeIniFile ini;
  void Define(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    ini.Set(path, section, key, value);
  }
};

// Writes each definition as an INI line with blanks around the name, "=" and
// the value.
struct LinuxIniImpl {
  testing_support::TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  adapters::IconvCodePage codepage;
  adapters::LinuxIniFile ini{files, codepage};
  std::map<std::string, std::string> texts;
  void Define(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    if (!files.FolderExists(u"C:\\Windows")) files.CreateFolder(u"C:\\Windows");
    std::string& text = texts[path];
    text += "; model parameters\r\n[" + section + "]\r\n  " + key + " =\t" + value + "  \r\n";
    files.WriteBytes(codepage.ToUnicode(path), std::vector<std::uint8_t>(text.begin(), text.end()),
                     WriteMode::kReplace);
  }
};

template <class Impl>
class IniFileContract : public ::testing::Test {
 protected:
  Impl impl;
  // Returns "<count>:<value>" of one lookup.
  std::string Get(const char* path, const char* section, const char* key, const char* fallback,
                  std::uint32_t size = 255) {
    std::string value = "unchanged";
    const std::uint32_t n = impl.ini.ReadProfileString(section, key, fallback, size, value, path);
    return std::to_string(n) + ":" + value;
  }
};

using Implementations = ::testing::Types<FakeIniImpl, LinuxIniImpl>;
TYPED_TEST_SUITE(IniFileContract, Implementations);

constexpr const char* kIni = "C:\\Windows\\Scrivex.ini";

TYPED_TEST(IniFileContract, FindsKeysWithoutCaseAndFallsBackToTheDefault) {
  this->impl.Define(kIni, "SignPad-4", "LCDWidth", "320");
  this->impl.Define(kIni, "Other", "LCDWidth", "640");
  const struct {
    const char* path;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {kIni, "SignPad-4", "LCDWidth", "3:320"},
      {kIni, "signpad-4", "lcdwidth", "3:320"},
      {kIni, "OTHER", "LCDWIDTH", "3:640"},
      {kIni, "SignPad-4", "LCDHeight", "4:none"},
      {kIni, "Missing", "LCDWidth", "4:none"},
      {"C:\\Windows\\Missing.ini", "SignPad-4", "LCDWidth", "4:none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(this->Get(c.path, c.section, c.key, "none"), c.expected) << c.section << "/" << c.key;
}

TYPED_TEST(IniFileContract, ValuesAndDefaultsAreCutToTheBuffer) {
  const std::string long_value(300, 'v');
  this->impl.Define(kIni, "S", "Long", long_value);
  EXPECT_EQ(this->Get(kIni, "S", "Long", ""), "254:" + long_value.substr(0, 254));
  EXPECT_EQ(this->Get(kIni, "S", "Long", "", 4), "3:vvv");
  EXPECT_EQ(this->Get(kIni, "S", "Missing", "defaults", 4), "3:def");
  EXPECT_EQ(this->Get(kIni, "S", "Long", "", 0), "0:");
}

}  // namespace
}  // namespace plumeta
