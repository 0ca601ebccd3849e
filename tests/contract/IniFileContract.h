#pragma once

// What every IniFile promises. A test file instantiates the suite with its
// implementations: each is a type with a member `ini`, a member `folder` (the
// path of a folder for INI files, ending with a separator, in the ANSI code
// page) and a method Define(path, section, key, value) that puts a key into
// the INI file at a path of that folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/IniFile.h"

namespace plumeta::contract {

template <class Impl>
class IniFileContract : public ::testing::Test {
 protected:
  Impl impl;
  const std::string ini_path = impl.folder + "Scrivex.ini";

  // Returns "<count>:<value>" of one lookup.
  std::string Get(const std::string& path, const char* section, const char* key, const char* fallback,
                  std::uint32_t size = 255) {
    std::string value = "unchanged";
    const std::uint32_t n = impl.ini.ReadProfileString(section, key, fallback, size, value, path);
    return std::to_string(n) + ":" + value;
  }
};

TYPED_TEST_SUITE_P(IniFileContract);

TYPED_TEST_P(IniFileContract, FindsKeysWithoutCaseAndFallsBackToTheDefault) {
  const std::string& ini = this->ini_path;
  this->impl.Define(ini, "SignPad-4", "LCDWidth", "320");
  this->impl.Define(ini, "Other", "LCDWidth", "640");
  const struct {
    std::string path;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {ini, "SignPad-4", "LCDWidth", "3:320"},
      {ini, "signpad-4", "lcdwidth", "3:320"},
      {ini, "OTHER", "LCDWIDTH", "3:640"},
      {ini, "SignPad-4", "LCDHeight", "4:none"},
      {ini, "Missing", "LCDWidth", "4:none"},
      {this->impl.folder + "Missing.ini", "SignPad-4", "LCDWidth", "4:none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(this->Get(c.path, c.section, c.key, "none"), c.expected) << c.section << "/" << c.key;
}

TYPED_TEST_P(IniFileContract, ValuesAndDefaultsAreCutToTheBuffer) {
  const std::string& ini = this->ini_path;
  const std::string long_value(300, 'v');
  this->impl.Define(ini, "S", "Long", long_value);
  EXPECT_EQ(this->Get(ini, "S", "Long", ""), "254:" + long_value.substr(0, 254));
  EXPECT_EQ(this->Get(ini, "S", "Long", "", 4), "3:vvv");
  EXPECT_EQ(this->Get(ini, "S", "Missing", "defaults", 4), "3:def");
  EXPECT_EQ(this->Get(ini, "S", "Long", "", 0), "0:");
}

REGISTER_TYPED_TEST_SUITE_P(IniFileContract, FindsKeysWithoutCaseAndFallsBackToTheDefault,
                            ValuesAndDefaultsAreCutToTheBuffer);

}  // namespace plumeta::contract
