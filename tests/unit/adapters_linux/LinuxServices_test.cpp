/*
 * Checks how the Linux adapter finds its machine root from the environment, and that one
 * LinuxServices keeps its registry, drive files and message box log below that root. The first
 * test sets PLUMETA_ROOT, HOME and XDG_DATA_HOME in nested scopes and compares the paths that
 * result. The second points PLUMETA_ROOT at a temporary folder and uses the registry, the files,
 * INI reading and a message box through the same services object.
 */
#include "adapters/qt/LinuxServices.h"

#include <gtest/gtest.h>

#include "TempRoot.h"

namespace plumeta::adapters {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempRoot;

TEST(MachineRoot, ComesFromPlumetaRootOrTheHomeFolder) {
  {
    // A PLUMETA_ROOT that is set and not empty is taken as the root exactly as given.
    ScopedEnv root("PLUMETA_ROOT", "/srv/plumeta");
    EXPECT_EQ(MachineRoot::FromEnvironment().Path(), "/srv/plumeta");
  }
  ScopedEnv home("HOME", "/home/jdoe");
  // An unset PLUMETA_ROOT and an empty one must give the same home-based root.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnv root("PLUMETA_ROOT", unset);
    // An install into ~/.local keeps its resources in ~/.local/share/plumeta: the root is beside it.
    for (const char* no_data_home : {static_cast<const char*>(nullptr), "", "relative/data"}) {
      ScopedEnv data("XDG_DATA_HOME", no_data_home);
      const MachineRoot m = MachineRoot::FromEnvironment();
      EXPECT_EQ(m.Path(), "/home/jdoe/.local/share/plumeta-root");
      EXPECT_EQ(m.RegistryFolder(), "/home/jdoe/.local/share/plumeta-root/registry");
      // A drive letter becomes a lower-case folder name, so 'D' gives drive_d.
      EXPECT_EQ(m.DriveFolder('D'), "/home/jdoe/.local/share/plumeta-root/drive_d");
      EXPECT_EQ(m.MessageBoxLog(), "/home/jdoe/.local/share/plumeta-root/messagebox.log");
    }
    // An absolute XDG_DATA_HOME takes the place of ~/.local/share, so /data/jdoe gives
    // /data/jdoe/plumeta-root.
    ScopedEnv data("XDG_DATA_HOME", "/data/jdoe");
    EXPECT_EQ(MachineRoot::FromEnvironment().Path(), "/data/jdoe/plumeta-root");
  }
}

TEST(LinuxServices, EverythingLivesBelowOneRoot) {
  TempRoot root;
  ScopedEnv env("PLUMETA_ROOT", root.Path().c_str());
  // In unattended mode the box answers without a window and writes a line to messagebox.log, which
  // the last check reads.
  ScopedEnv unattended("PLUMETA_UNATTENDED", "1");
  LinuxServices services(u"PlumetaZEVDevice2018_2");

  RegKey key = 0;
  // Key levels are separated by two backslashes, the form in which the program holds the path.
  ASSERT_EQ(services.registry.CreateKey(kHkeyCurrentUser, "SOFTWARE\\\\Tavex", "0", key), reg::kSuccess);
  ASSERT_EQ(services.registry.WriteValue(key, "CapWinTop", reg::kSz, {'1', 0}), reg::kSuccess);
  // The first write to HKCU creates registry/HKCU.reg below the root.
  EXPECT_TRUE(std::filesystem::exists(root.Path() / "registry" / "HKCU.reg"));

  services.files.CreateFolder(u"C:\\WINDOWS");
  // C:\WINDOWS maps into drive_c below the same root, where the INI service must find the file.
  services.files.WriteBytes(u"C:\\WINDOWS\\Scrivex.ini", {'[', 'M', ']', '\n', 'k', '=', 'v'},
                            WriteMode::kReplace);
  std::string value;
  // The section, key and file path are given in a different case from the one written, and the
  // value is still found; 1 matches the single character of "v".
  EXPECT_EQ(services.ini.ReadProfileString("m", "K", "", 255, value, "\\windows\\scrivex.ini"), 1u);
  EXPECT_EQ(value, "v");

  ::testing::internal::CaptureStderr();
  // With no person to answer, a yes/no question gets No; the stderr output is captured and
  // dropped.
  EXPECT_FALSE(services.boxes->AskYesNo(u"Retry?"));
  ::testing::internal::GetCapturedStderr();
  // The log line carries the title that was passed to the LinuxServices constructor.
  EXPECT_NE(root.Read("messagebox.log").find("title=\"PlumetaZEVDevice2018_2\""), std::string::npos);
}

}  // namespace
}  // namespace plumeta::adapters
