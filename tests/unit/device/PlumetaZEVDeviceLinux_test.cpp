// The device class with the Linux file system, processes and unattended boxes
// under a test machine root: the real port finder, the deletion of image files
// on disk, and a retry question that nobody answers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/PosixProcesses.h"
#include "adapters/posix/PosixUnattendedBoxes.h"
#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "fakes/FakePadControl.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingSignatureHost.h"
#include "helpers/TempFolder.h"
#include "support/GlobalVars.h"

namespace plumeta {
namespace {

namespace fs = std::filesystem;

// A fresh machine root, removed afterwards.
using MachineFolder = testing_support::TempFolder;

// Sets an environment variable for the test's duration.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() { ::unsetenv(name_); }

 private:
  const char* name_;
};

class DeviceOnLinux : public ::testing::Test {
 protected:
  DeviceOnLinux() {
    fake.session.user = u"jdoe";
    fake.objects.Register(kPadHostedClass, [this] { return pad; });
    fake.objects.Register(kPadProgIdRender, [] { return std::make_shared<fakes::FakePadControl>(); });
    pad->SetTabletLogicalXSize(2000);
    pad->SetTabletLogicalYSize(1000);
  }

  MachineFolder root;
  fakes::FakePlatform fake;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  adapters::PosixProcesses processes{files};
  Platform platform{fake.registry, fake.ini,  files,        fake.codepage, fake.clock, fake.session,
                    fake.boxes,    processes, fake.objects, fake.pictures, fake.forms};
  GlobalVars globals{platform, editions::k2018_2};
  std::shared_ptr<fakes::FakePadControl> pad = std::make_shared<fakes::FakePadControl>();
  std::shared_ptr<fakes::RecordingSignatureHost> host = std::make_shared<fakes::RecordingSignatureHost>();
};

TEST_F(DeviceOnLinux, RealPortFinderUnderTheWindowsFolderGivesPortSeven) {
  // The port finder installed where the server looks for it.
  const fs::path finder = root.Path() / "drive_c/WINDOWS/Scrivex/Zolnar.exe";
  fs::create_directories(finder.parent_path());
  fs::copy_file(ZOLNAR_PATH, finder);
  ScopedVariable table("D2XX_DEVICE_TABLE", SAMPLE_DEVICES);

  pad->version = u"4.4.0.12";
  const auto device = std::make_shared<PlumetaZEVDevice>(globals);
  ASSERT_TRUE(device->Initialize(host));
  EXPECT_EQ(device->FindVCPPort(), 7);
  pad->ClearCalls();
  EXPECT_TRUE(device->DetectDevice());
  EXPECT_EQ(globals.g_VcpPort, 7);
  EXPECT_EQ(pad->Calls().front(), "TabletComPort=7");
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // The log shows the run without a time-out.
  const std::string log = root.Read("drive_c/Tavex/Temp/Plumetajdoe261214.log");
  EXPECT_EQ(log.find("ExecCmd FAIL"), std::string::npos);

  // Without the serial number filter the same single pad matches; another
  // table without the pad gives no port.
  fake.registry.SetString(kHkeyLocalMachine, ToUtf8(globals.edition.settings_key), "SERNUM", "0");
  EXPECT_EQ(device->FindVCPPort(), 7);
  root.Write("other.txt", "device vid=0403 pid=6015 port=12 serial=KB4712A\n");
  ScopedVariable other("D2XX_DEVICE_TABLE", (root.Path() / "other.txt").string());
  EXPECT_EQ(device->FindVCPPort(), 0);
}

TEST_F(DeviceOnLinux, TerminateDeletesOnlyRegularImageFilesOfTheFolder) {
  const auto device = std::make_shared<PlumetaZEVDevice>(globals);
  ASSERT_TRUE(device->Initialize(host));
  const fs::path images = root.Path() / "drive_c/Tavex/Temp";
  ASSERT_TRUE(fs::is_directory(images));
  root.Write("drive_c/Tavex/Temp/jdoe_20240305093000123.bmp", "BM");
  root.Write("drive_c/Tavex/Temp/JDOE_2025.BMP", "BM");
  root.Write("drive_c/Tavex/Temp/ann_20240305.bmp", "BM");
  root.Write("drive_c/Tavex/keep.bmp", "keep");
  root.Write("drive_c/Tavex/Temp/jdoe_20\\..\\..\\keep.bmp", "a name with backslashes");
  fs::create_symlink("../keep.bmp", images / "jdoe_20link.bmp");
  fs::create_directory(images / "jdoe_20folder.bmp");

  device->Terminate();
  EXPECT_FALSE(fs::exists(images / "jdoe_20240305093000123.bmp"));
  EXPECT_FALSE(fs::exists(images / "JDOE_2025.BMP"));
  EXPECT_TRUE(fs::exists(images / "ann_20240305.bmp"));
  EXPECT_TRUE(fs::is_symlink(images / "jdoe_20link.bmp"));
  EXPECT_TRUE(fs::exists(images / "jdoe_20\\..\\..\\keep.bmp"));
  EXPECT_TRUE(fs::is_directory(images / "jdoe_20folder.bmp"));
  EXPECT_EQ(root.Read("drive_c/Tavex/keep.bmp"), "keep");
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(DeviceOnLinux, UnansweredRetryQuestionEndsAfterThreeYes) {
  const auto unattended_boxes =
      adapters::MakeUnattendedMessageBoxes(u"PlumetaZEVDevice2018_2", root.Path() / "messagebox.log", true);
  MessageBoxes& boxes = *unattended_boxes;
  Platform unattended{fake.registry, fake.ini,  files,        fake.codepage, fake.clock, fake.session,
                      boxes,         processes, fake.objects, fake.pictures, fake.forms};
  GlobalVars unattended_globals{unattended, editions::k2018_2};
  const auto device = std::make_shared<PlumetaZEVDevice>(unattended_globals);
  ASSERT_TRUE(device->Initialize(host));
  ASSERT_TRUE(device->DetectDevice());
  pad->connected = false;  // and it never comes back

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(device->ReconnectIfNeeded(true));
  ::testing::internal::GetCapturedStderr();
  const std::string log = root.Read("messagebox.log");
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("text=\"Tavex Pad not found please check connection.  Retry?\" answer=Yes"), 3u);
  EXPECT_EQ(count("answer=No"), 1u);
}

}  // namespace
}  // namespace plumeta
