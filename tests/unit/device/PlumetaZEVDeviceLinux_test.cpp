// The device class with the Linux file system, processes and unattended boxes
// under a test machine root: the real port finder, the deletion of image files
// on disk, and a retry question that nobody answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A server killed while it wrote an image leaves the hidden temporary file of
// that image for good; Terminate, and the next object's creation, remove this
// user's abandoned ones. A temporary file a live writer holds (another server
// of the user writing an image now), other users' files, other names, links
// and folders stay.
TEST_F(DeviceOnLinux, TerminateAndTheNextCreationRemoveAbandonedTemporaryImageFiles) {
  const fs::path images = root.Path() / "drive_c/Tavex/Temp";
  const char* abandoned[] = {".jdoe_20261214083005123.bmp.a1B2c3", ".jdoe_20240305093000123.jpg.Zz9Yy8",
                             ".JDOE_2025.TIF.q1w2e3"};
  const char* kept[] = {
      ".ann_20261214083005123.bmp.a1B2c3",   // another user's
      ".jdoe_20261214083005123.bmp.a1B2",    // no temporary name
      ".jdoe_19991214083005123.bmp.a1B2c3",  // no image name
      "jdoe_20261214083005123.bmp.a1B2c3",   // not hidden
      ".jdoe_20261214083005123.txt.a1B2c3",  // no image extension
  };
  const char* held = ".jdoe_20261214083005999.bmp.Qq7Ww6";
  auto lay_out = [&] {
    for (const char* name : abandoned)
      root.Write((std::string("drive_c/Tavex/Temp/") + name).c_str(), "BM..");
    for (const char* name : kept) root.Write((std::string("drive_c/Tavex/Temp/") + name).c_str(), "BM..");
  };
  const auto device = std::make_shared<PlumetaZEVDevice>(globals);
  ASSERT_TRUE(device->Initialize(host));
  lay_out();
  root.Write((std::string("drive_c/Tavex/Temp/") + held).c_str(), "BM..");
  root.Write("drive_c/Tavex/keep.bmp", "keep");
  fs::create_symlink("../keep.bmp", images / ".jdoe_20261214083005123.bmp.LnK000");
  fs::create_directory(images / ".jdoe_20261214083005123.bmp.DiR000");
  ASSERT_EQ(::mkfifo((images / ".jdoe_20261214083005123.bmp.FiFo00").c_str(), 0600), 0);  // never waited on
  const int live = ::open((images / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  device->Terminate();
  for (const char* name : abandoned) EXPECT_FALSE(fs::exists(images / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(images / name)) << name;
  EXPECT_TRUE(fs::exists(images / held));
  EXPECT_TRUE(fs::is_symlink(images / ".jdoe_20261214083005123.bmp.LnK000"));
  EXPECT_TRUE(fs::is_directory(images / ".jdoe_20261214083005123.bmp.DiR000"));
  EXPECT_TRUE(fs::is_fifo(images / ".jdoe_20261214083005123.bmp.FiFo00"));
  EXPECT_EQ(root.Read("drive_c/Tavex/keep.bmp"), "keep");

  // The writer has died now; the next start of a server creates an object.
  ::close(live);
  lay_out();
  const auto next = std::make_shared<PlumetaZEVDevice>(globals);
  for (const char* name : abandoned) EXPECT_FALSE(fs::exists(images / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(images / name)) << name;
  EXPECT_FALSE(fs::exists(images / held));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  next->Terminate();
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
