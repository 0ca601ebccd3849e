// plumeta-setup.exe prepares the machine without touching what is there: the
// pad control's INI file and folder with the port finder and the D2XX
// library, the log folder, the signing settings of every edition where they
// are missing, and the host kit when asked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ComRig.h"
#include "helpers/TempFolder.h"
#include "pad/ShippedPadIni.h"

namespace plumeta::testing_support {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring SettingsKey(const Edition& e) {
  std::wstring key = Wide(e.settings_key);
  for (std::size_t at = key.find(L"\\\\"); at != std::wstring::npos; at = key.find(L"\\\\", at + 1))
    key.erase(at, 1);
  return key;
}

// The text of a setting, or "(none)".
std::wstring Setting(const Edition& e, const wchar_t* name) {
  wchar_t value[64] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, SettingsKey(e).c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return L"(none)";
  return value;
}

class SetupProgramTest : public ::testing::Test {
 protected:
  SetupProgramTest() {
    wchar_t folder[MAX_PATH];
    GetWindowsDirectoryW(folder, MAX_PATH);
    windows_ = folder;
    Clean();
  }
  ~SetupProgramTest() override { Clean(); }

  void Clean() {
    std::error_code ignored;
    fs::remove(windows_ / L"Scrivex.ini", ignored);
    fs::remove_all(windows_ / L"Scrivex", ignored);
    for (const Edition* e : editions::All()) RegDeleteTreeW(HKEY_LOCAL_MACHINE, SettingsKey(*e).c_str());
  }
  static int Setup(const std::wstring& arguments) {
    return RunProgram(L"\"" + BesideThisProgram(L"plumeta-setup.exe") + L"\" " + arguments);
  }

  fs::path windows_;
};

TEST_F(SetupProgramTest, PreparesTheMachineAndKeepsWhatIsThere) {
  // A value a person set stays.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SettingsKey(editions::k2014).c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"HideCapWin", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 2 * sizeof(wchar_t));
  RegCloseKey(key);

  ASSERT_EQ(Setup(L"--signing-settings"), 0);
  EXPECT_EQ(ReadAll(windows_ / L"Scrivex.ini"), std::string(pad::ShippedPadIni()));
  EXPECT_EQ(ReadAll(windows_ / L"Scrivex" / L"Zolnar.exe"), ReadAll(BesideThisProgram(L"Zolnar.exe")));
  EXPECT_TRUE(fs::exists(windows_ / L"Scrivex" / L"d2xx.dll"));
  EXPECT_TRUE(fs::is_directory(L"C:\\Tavex\\Temp"));
  for (const Edition* e : editions::All()) {
    EXPECT_EQ(Setting(*e, L"LCDButtons"), L"1") << ToUtf8(e->deliverable);
    EXPECT_EQ(Setting(*e, L"LCDSigLine"), L"1");
  }
  EXPECT_EQ(Setting(editions::k2014, L"HideCapWin"), L"1");
  EXPECT_EQ(Setting(editions::k2018_2, L"HideCapWin"), L"0");

  // What a user changed stays on a second run.
  { std::ofstream(windows_ / L"Scrivex.ini", std::ios::app) << "; changed here\n"; }
  const std::string changed = ReadAll(windows_ / L"Scrivex.ini");
  EXPECT_EQ(Setup(L""), 0);
  EXPECT_EQ(ReadAll(windows_ / L"Scrivex.ini"), changed);
}

TEST_F(SetupProgramTest, RegistersTheHostKitWhenAsked) {
  EXPECT_EQ(Setup(L"--host-kit \"" + BesideThisProgram(L"hostkit") + L"\""), 0);
  TempFolder empty;
  EXPECT_EQ(Setup(L"--host-kit \"" + empty.Path().wstring() + L"\""), 1) << "no type library there";
  EXPECT_EQ(Setup(L"--host-kit"), 2);
  EXPECT_EQ(Setup(L"--root C:\\"), 2) << "no such option on Windows";
}

}  // namespace
}  // namespace plumeta::testing_support
