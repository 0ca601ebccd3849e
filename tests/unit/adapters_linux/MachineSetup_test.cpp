// Preparing a machine root: what appears, and that nothing there is touched.

#include "adapters/posix/MachineSetup.h"

#include <gtest/gtest.h>

#include <map>

#include "TempRoot.h"
#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/RegFileRegistry.h"
#include "formats/RegFile.h"

namespace plumeta::adapters {
namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// The INI text that setup writes when no Scrivex.ini exists; the tests compare the file with it
// byte for byte.
constexpr std::string_view kIni = "[VirtualPad]\nModel=LumavoPad\n";

// Every entry below a folder: its kind, target or bytes, and time of change.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keyed by the path relative to the folder, so two snapshots of one tree are equal only if every
  // entry's kind, content and time all match.
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const fs::path rel = fs::relative(e.path(), folder);
    std::string what;
    // Links are tested first, because is_directory follows a link to the folder it points at.
    if (e.is_symlink()) {
      what = "link " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      what = "folder";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      what = "file " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A link's time is written as 0, because last_write_time would follow the link and report its
    // target's time.
    what += " " + std::to_string(e.symlink_status().type() == fs::file_type::symlink
                                     ? 0
                                     : fs::last_write_time(e.path()).time_since_epoch().count());
    entries[rel.string()] = what;
  }
  return entries;
}

// A temporary folder holding the machine root under "machine", plus a small shell script at
// bin/Zolnar that setup links to as the port finder.
struct Rig {
  TempRoot temp;
  fs::path root = temp.Path() / "machine";
  fs::path zolnar = temp.Path() / "bin" / "Zolnar";
  // The script must exist before Run; the third test removes it to make setup report the port
  // finder missing.
  Rig() { temp.Write("bin/Zolnar", "#!/bin/sh\n"); }
  // Each call sets up the same root again, so a test can run it twice and compare the results.
  MachineSetupReport Run() const { return SetUpMachineRoot(MachineRoot(root), {kIni, zolnar}); }
};

TEST(MachineSetup, MakesHivesIniFilePortFinderAndDefaultFolders) {
  Rig rig;
  const MachineSetupReport report = rig.Run();
  // On an empty root, setup reports no problems.
  EXPECT_TRUE(report.problems.empty());
  const fs::path& r = rig.root;
  // Each of these paths must be listed in report.created, not merely exist on disk.
  for (const fs::path& p :
       {r / "registry/HKLM.reg", r / "registry/HKCU.reg", r / "drive_c/WINDOWS/Scrivex.ini",
        r / "drive_c/WINDOWS/Scrivex/Zolnar.exe", r / "drive_c/Tavex/Temp"}) {
    EXPECT_NE(std::find(report.created.begin(), report.created.end(), p), report.created.end()) << p;
  }
  EXPECT_EQ(rig.temp.Read("machine/drive_c/WINDOWS/Scrivex.ini"), kIni);
  // Zolnar.exe is a symbolic link to the script, not a copy of it.
  EXPECT_EQ(fs::read_symlink(r / "drive_c/WINDOWS/Scrivex/Zolnar.exe"), rig.zolnar);
  EXPECT_TRUE(fs::is_directory(r / "drive_c/Tavex/Temp"));
  // The hives are empty hives as the registry writes them.
  for (const auto& [file, root_name] :
       {std::pair{"HKLM.reg", u"HKEY_LOCAL_MACHINE"}, std::pair{"HKCU.reg", u"HKEY_CURRENT_USER"}}) {
    const std::string bytes = rig.temp.Read(fs::path("machine/registry") / file);
    // An empty hive is what RegFile serializes for a root with no keys; the file must match those
    // bytes exactly and parse back to no keys.
    const std::vector<std::uint8_t> expected = RegFile(root_name).Serialize();
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
    const RegFileParseResult parsed = RegFile::Parse(bytes, root_name);
    ASSERT_TRUE(parsed.hive) << parsed.error;
    EXPECT_TRUE(parsed.hive->Keys().empty());
  }
  // Nothing is left behind but what was made.
  for (const auto& e : fs::recursive_directory_iterator(r)) {
    // No entry whose name contains .plumeta-setup may remain anywhere below the root after setup.
    EXPECT_EQ(e.path().filename().string().find(".plumeta-setup"), std::string::npos) << e.path();
  }
}

TEST(MachineSetup, RunningTwiceChangesNothingAndWhatIsThereStays) {
  Rig rig;
  // A machine that already has settings, its own INI file and Windows folder in lower case.
  rig.temp.Write("machine/registry/HKLM.reg",
                 "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n");
  // The lower-case windows folder and scrivex.ini must be found without regard to case, so that
  // setup does not create a second WINDOWS folder beside them.
  rig.temp.Write("machine/drive_c/windows/scrivex.ini", "[VirtualPad]\nModel=LumavoLCD1X5\n");
  // The existing HKLM.reg and INI file count as present, so setup reports no problems and leaves
  // them unchanged.
  ASSERT_TRUE(rig.Run().problems.empty());
  EXPECT_EQ(rig.temp.Read("machine/registry/HKLM.reg"),
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n");
  EXPECT_EQ(rig.temp.Read("machine/drive_c/windows/scrivex.ini"), "[VirtualPad]\nModel=LumavoLCD1X5\n");
  EXPECT_FALSE(fs::exists(rig.root / "drive_c/WINDOWS"));  // the existing folder is used
  // The link is placed inside the existing lower-case folder.
  EXPECT_TRUE(fs::is_symlink(rig.root / "drive_c/windows/Scrivex/Zolnar.exe"));

  // On the second run nothing is reported as created, and the snapshot, modification times
  // included, stays the same.
  const auto before = Snapshot(rig.root);
  const MachineSetupReport again = rig.Run();
  EXPECT_TRUE(again.created.empty());
  EXPECT_TRUE(again.problems.empty());
  EXPECT_EQ(Snapshot(rig.root), before);
}

TEST(MachineSetup, ReportsWhatItCannotMakeAndMakesTheRest) {
  Rig rig;
  // Without the script, the link cannot be made.
  fs::remove(rig.zolnar);
  // A file at drive_c/Tavex stands where the Temp folder's parent folder is needed.
  rig.temp.Write("machine/drive_c/Tavex", "a file where a folder belongs");
  const MachineSetupReport report = rig.Run();
  // Problems come in this order, first the port finder and then the folder, while the rest of the
  // setup still takes place.
  ASSERT_EQ(report.problems.size(), 2u);  // the port finder, and the default folder under the file
  EXPECT_NE(report.problems[0].find("the port finder is not there"), std::string::npos);
  EXPECT_NE(report.problems[1].find("drive_c/Tavex/Temp"), std::string::npos);
  // No link of any kind is made, not even one that points at nothing.
  EXPECT_FALSE(fs::is_symlink(rig.root / "drive_c/WINDOWS/Scrivex/Zolnar.exe"));
  EXPECT_TRUE(fs::exists(rig.root / "drive_c/WINDOWS/Scrivex.ini"));
  EXPECT_TRUE(fs::exists(rig.root / "registry/HKCU.reg"));
}

// The signing settings go to every key that lacks them; a value that is
// there (another text, a dword, an empty text) stays as it is, and a second
// run writes nothing.
TEST(MachineSetup, SigningSettingsFillOnlyWhatIsMissing) {
  TempRoot temp;
  // The file holds two of the three keys. The 2018 key has LCDButtons as "0", hidecapwin as a
  // dword in another case, and LogEnabled; the 2015 key has an empty LCDSigLine.
  temp.Write("registry/HKLM.reg",
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties]\r\n"
             "\"LCDButtons\"=\"0\"\r\n\"hidecapwin\"=dword:00000001\r\n\"LogEnabled\"=\"1\"\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavex\\PlumetaZEVDevice2015\\Properties]\r\n"
             "\"LCDSigLine\"=\"\"\r\n");
  IconvCodePage codepage;
  // RegistryFolder of a root at the temporary folder is its registry subfolder, where HKLM.reg was
  // written.
  RegFileRegistry registry(MachineRoot(temp.Path()).RegistryFolder(), codepage);
  const std::vector<std::string> keys{"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties",
                                      "SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2015\\\\Properties",
                                      "SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2014\\\\Properties"};
  // kSigningSettings is copied into a vector, the form in which WriteMissingSettings takes it.
  const std::vector<SettingDefault> settings(std::begin(kSigningSettings), std::end(kSigningSettings));
  const SettingsReport report = WriteMissingSettings(registry, keys, settings);
  EXPECT_TRUE(report.problems.empty());
  // 1 is LCDSigLine for 2018; 2 is LCDButtons and HideCapWin for 2015; 3 is all of them for the
  // 2014 key, which does not exist yet.
  EXPECT_EQ(report.written.size(), 1u + 2u + 3u);

  // Returns "type:bytes", or a marker for a missing key or a missing value.
  auto read = [&](const std::string& key, std::string_view name) {
    RegKey k = 0;
    if (registry.OpenKey(kHkeyLocalMachine, key, k) != reg::kSuccess) return std::string("<no key>");
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const RegStatus status = registry.ReadValue(k, name, 64, type, data);
    registry.CloseKey(k);
    if (status != reg::kSuccess) return std::string("<none>");
    return std::to_string(type) + ":" + std::string(data.begin(), data.end());
  };
  const std::string sz = std::to_string(reg::kSz) + ":";
  // REG_SZ data keeps its closing NUL, so std::string("0", 2) is '0' followed by a zero byte.
  EXPECT_EQ(read(keys[0], "LCDButtons"), sz + std::string("0", 2));
  EXPECT_EQ(read(keys[0], "LCDSigLine"), sz + std::string("1", 2));
  // hidecapwin already counted as HideCapWin despite the different case, and it keeps its dword
  // type and its value 1.
  EXPECT_EQ(read(keys[0], "HideCapWin"), std::to_string(reg::kDword) + ":" + std::string("\x01\0\0\0", 4));
  EXPECT_EQ(read(keys[0], "LogEnabled"), sz + std::string("1", 2));
  EXPECT_EQ(read(keys[1], "LCDButtons"), sz + std::string("1", 2));
  // An empty text stays empty, which is a single NUL byte.
  EXPECT_EQ(read(keys[1], "LCDSigLine"), sz + std::string("", 1));
  EXPECT_EQ(read(keys[1], "HideCapWin"), sz + std::string("0", 2));
  for (std::string_view name : {"LCDButtons", "LCDSigLine"})
    EXPECT_EQ(read(keys[2], name), sz + std::string("1", 2));
  EXPECT_EQ(read(keys[2], "HideCapWin"), sz + std::string("0", 2));
  // Report entries take the form key path, one backslash, then name=value.
  EXPECT_NE(std::find(report.written.begin(), report.written.end(),
                      "SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2014\\\\Properties\\HideCapWin=0"),
            report.written.end());

  // A second run writes nothing, and the hive file stays byte for byte the same.
  const std::string before = temp.Read("registry/HKLM.reg");
  const SettingsReport again = WriteMissingSettings(registry, keys, settings);
  EXPECT_TRUE(again.written.empty());
  EXPECT_TRUE(again.problems.empty());
  EXPECT_EQ(temp.Read("registry/HKLM.reg"), before);
}

}  // namespace
}  // namespace plumeta::adapters
