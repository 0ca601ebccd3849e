// The Windows programs' object factory: our pad controls by their ProgIDs
// (without case; the hosted one bound to the virtual pad), 429 for any other,
// and its options from the environment (the signer script read from its file).
#include "adapters/win32/pad/Win32ObjectFactory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeServices.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad::win32 {
namespace {

// The factory is held behind a pointer and declared last, so the INI file, files, clock and notes
// it is given by reference are built before it and destroyed after it. Its notes are collected in
// the stream.
struct FactoryRig {
  FactoryRig() {
    Win32ObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    factory = std::make_unique<Win32ObjectFactory>(ini, files, clock, o);
  }
  fakes::FakeIniFile ini;
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  std::ostringstream notes;
  std::unique_ptr<Win32ObjectFactory> factory;
};

// The ScrivexCtrl.1 IDs give a control that is not bound to the factory's device. The SCRIVEXLib
// IDs give one that is bound. Only a bound control's SetTabletState(1) takes effect: TabletState
// then reads 1, while an unbound one stays at 0.
TEST(Win32ObjectFactory, OurPadControlsByTheirProgIdsWithoutCase) {
  FactoryRig rig;
  const struct {
    const char16_t* prog_id;
    bool bound;
  } cases[] = {
      {u"SCRIVEX.ScrivexCtrl.1", false}, {u"Scrivex.SCRIVEXCTRL.1", false}, {u"scrivex.scrivexctrl.1", false},
      {u"SCRIVEXLib.Scrivex", true},     {u"scrivexlib.SCRIVEX", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.prog_id));
    const ObjectRef object = rig.factory->CreateObject(c.prog_id);
    auto* control = dynamic_cast<ScrivexControl*>(object.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Device() == &rig.factory->Device(), c.bound);
    control->SetTabletState(1);
    EXPECT_EQ(control->TabletState(), c.bound ? 1 : 0);
  }
  // A different version number, an empty ID and an unknown name must each throw an AutomationError
  // with kCannotCreateObject. If CreateObject returns instead, the test fails.
  for (const char16_t* id : {u"SCRIVEX.ScrivexCtrl.2", u"", u"Dactyq"}) {
    SCOPED_TRACE(ToUtf8(id));
    try {
      rig.factory->CreateObject(id);
      ADD_FAILURE() << "created";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::kCannotCreateObject);
    }
  }
}

TEST(Win32ObjectFactory, OptionsComeFromTheEnvironment) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  // The process ID in the file name keeps test processes that run at the same time from sharing
  // one script file.
  const std::wstring script =
      std::wstring(folder) + L"plumeta-signer-" + std::to_wstring(::GetCurrentProcessId());
  // Binary mode writes the CRLF unchanged, so the options must carry the file's bytes exactly,
  // "\r\n" included.
  std::ofstream(script.c_str(), std::ios::binary) << "tap lcd 1,1\r\n";
  ::SetEnvironmentVariableW(L"PLUMETA_PAD_INI", L"D:\\Pads\\Other.ini");
  ::SetEnvironmentVariableW(L"PLUMETA_SIGNER_SCRIPT", script.c_str());
  ::SetEnvironmentVariableW(L"PLUMETA_FINGERPRINT_BMP", L"C:\\Fingers\\f.bmp");
  // PLUMETA_PAD_INI feeds both ini_path and ini_host_path. signer_script is the script file's
  // text, and signer_script_name is the file's path in UTF-8.
  const auto o = Win32ObjectFactory::OptionsFromEnvironment();
  EXPECT_EQ(o.ini_path, "D:\\Pads\\Other.ini");
  EXPECT_EQ(o.ini_host_path, "D:\\Pads\\Other.ini");
  EXPECT_EQ(o.signer_script, "tap lcd 1,1\r\n");
  EXPECT_EQ(o.signer_script_name, ToUtf8(String(script.begin(), script.end())));
  EXPECT_EQ(o.fingerprint_bmp, "C:\\Fingers\\f.bmp");
  ::DeleteFileW(script.c_str());
  // A script that cannot be read plays nothing.
  EXPECT_EQ(Win32ObjectFactory::OptionsFromEnvironment().signer_script, "");
  ::SetEnvironmentVariableW(L"PLUMETA_PAD_INI", nullptr);
  ::SetEnvironmentVariableW(L"PLUMETA_SIGNER_SCRIPT", nullptr);
  ::SetEnvironmentVariableW(L"PLUMETA_FINGERPRINT_BMP", nullptr);
  // With the variables removed, the INI path falls back to C:\WINDOWS\Scrivex.ini, and the
  // fingerprint and script are empty.
  const auto plain = Win32ObjectFactory::OptionsFromEnvironment();
  EXPECT_EQ(plain.ini_path, "C:\\WINDOWS\\Scrivex.ini");
  EXPECT_EQ(plain.fingerprint_bmp, "");
  EXPECT_EQ(plain.signer_script, "");
}

}  // namespace
}  // namespace plumeta::pad::win32
