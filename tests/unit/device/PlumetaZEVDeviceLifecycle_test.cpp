// The device object's creation step (settings, log, folders), Initialize,
// Terminate and SetTheSigWindow.
#include <algorithm>

#include "DeviceFixture.h"
#include "support/Log.h"

namespace plumeta {
namespace {

using Strings = std::vector<std::string>;

// The pad call that sets the built-in key string, as the fake records it; the Initialize and
// Terminate checks use it to find where the key-state calls begin.
const std::string kKey = "KeyString=\"7E3A91C4B58D26F1\"";

// Adds nothing to DeviceFixture; it only groups the tests of what object creation reads from the
// settings.
class DeviceSettings : public DeviceFixture {};

// No settings are stored, so every value comes from its default; the user name comes from the fake
// session.
TEST_F(DeviceSettings, MissingValuesTakeTheirDefaults) {
  Create();
  EXPECT_EQ(globals.g_UserName, u"jdoe");
  EXPECT_EQ(globals.g_AcceptLogic, u"");
  EXPECT_TRUE(globals.g_AcceptClose);
  EXPECT_EQ(device->m_WindowsFolder, u"C:\\WINDOWS");
  EXPECT_EQ(device->m_RootFolder, u"C:");
  EXPECT_FALSE(globals.g_LcdButtonsEnabled);
  EXPECT_FALSE(globals.g_LcdSigLine);
  EXPECT_TRUE(globals.g_HideCapWin);
  EXPECT_TRUE(globals.g_TopWin);
  EXPECT_TRUE(globals.g_Zoom);
  EXPECT_FALSE(globals.g_FingerprintEnabled);
  // Compared exactly, so creation must compute the default as this same float quotient.
  EXPECT_EQ(globals.g_AspectRatio, 700.0f / 148.0f);
  EXPECT_EQ(globals.g_Border, 10);
  EXPECT_TRUE(globals.g_TimeStamp);
  EXPECT_EQ(globals.g_ImagePath, u"C:\\Tavex\\Temp\\");
  EXPECT_EQ(globals.g_PadKeyString, u"7E3A91C4B58D26F1");
  // The log folder is made level by level; the image folder is then there.
  EXPECT_EQ(fake.files.CreatedFolders(), (std::vector<String>{u"C:/Tavex/", u"C:/Tavex/Temp/"}));
  // Creation with default settings shows no message box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceSettings, EachSwitchReadsItsOnAndOffTexts) {
  struct Case {
    const char* name;
    const char* text;
    bool GlobalVars::*member;
    bool expected;
  };
  // Only the exact text "0" turns off a switch that defaults to on, and only the exact text "1"
  // turns on one that defaults to off. So "no", "00", " 0" and "" leave a switch on, and "01",
  // "yes", "True" and "2" leave one off.
  const Case cases[] = {
      {"AcceptClose", "0", &GlobalVars::g_AcceptClose, false},
      {"AcceptClose", "no", &GlobalVars::g_AcceptClose, true},
      {"AcceptClose", "", &GlobalVars::g_AcceptClose, true},
      {"LCDButtons", "1", &GlobalVars::g_LcdButtonsEnabled, true},
      {"LCDButtons", "01", &GlobalVars::g_LcdButtonsEnabled, false},
      {"LCDButtons", "yes", &GlobalVars::g_LcdButtonsEnabled, false},
      {"LCDSigLine", "1", &GlobalVars::g_LcdSigLine, true},
      {"LCDSigLine", "True", &GlobalVars::g_LcdSigLine, false},
      {"HideCapWin", "0", &GlobalVars::g_HideCapWin, false},
      {"HideCapWin", "false", &GlobalVars::g_HideCapWin, true},
      {"HideCapWin", " 0", &GlobalVars::g_HideCapWin, true},
      {"TopWin", "0", &GlobalVars::g_TopWin, false},
      {"TopWin", "off", &GlobalVars::g_TopWin, true},
      {"Zoom", "0", &GlobalVars::g_Zoom, false},
      {"Zoom", "00", &GlobalVars::g_Zoom, true},
      {"Fingerprint", "1", &GlobalVars::g_FingerprintEnabled, true},
      {"Fingerprint", "2", &GlobalVars::g_FingerprintEnabled, false},
      {"TimeStamp", "0", &GlobalVars::g_TimeStamp, false},
      {"TimeStamp", "x", &GlobalVars::g_TimeStamp, true},
  };
  for (const Case& c : cases) {
    Setting(c.name, c.text);
    // Setting the flag to the opposite of the expected value first means a value left by the
    // previous Create cannot pass the check.
    globals.*c.member = !c.expected;
    Create();
    EXPECT_EQ(globals.*c.member, c.expected) << c.name << "=\"" << c.text << "\"";
  }
  // A DWORD reads as its decimal text.
  SettingDword("HideCapWin", 0);
  // These numeric values act like the texts "0" and "1": HideCapWin goes off and LCDButtons goes
  // on.
  SettingDword("LCDButtons", 1);
  Create();
  EXPECT_FALSE(globals.g_HideCapWin);
  EXPECT_TRUE(globals.g_LcdButtonsEnabled);
}

TEST_F(DeviceSettings, LogEnabledOnlyByOne) {
  // Only the exact text "1" enables logging; "01", "yes", "0" and the empty text do not.
  for (const auto& [text, on] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {"01", false}, {"yes", false}, {"0", false}, {"", false}}) {
    Setting("LogEnabled", text);
    Create();
    // A log object exists even when logging is off; only its Enabled flag changes.
    ASSERT_TRUE(globals.g_Log);
    EXPECT_EQ(globals.g_Log->Enabled(), on) << text;
  }
}

TEST_F(DeviceSettings, AcceptLogicIsUpperCased) {
  Setting("AcceptLogic", "Current");
  Create();
  EXPECT_EQ(globals.g_AcceptLogic, u"CURRENT");
}

// The number at the start of the text is taken, with inner spaces skipped, so " 2 . 25" gives
// 2.25. A negative or tiny value is kept. A missing value, or one that reads as zero ("0" or
// "abc"), gives the default 700/148.
TEST_F(DeviceSettings, AspectRatioTakesTheLeadingNumberAndZeroGivesTheDefault) {
  const float fallback = 700.0f / 148.0f;
  const struct {
    const char* text;
    float expected;
  } cases[] = {{nullptr, fallback}, {"0", fallback}, {"abc", fallback},  {"1.5x", 1.5f},
               {" 2 . 25", 2.25f},  {"-3", -3.0f},   {"0.0001", 0.0001f}};
  for (const auto& c : cases) {
    if (c.text) Setting("AspectRatio", c.text);
    Create();
    EXPECT_EQ(globals.g_AspectRatio, c.expected) << (c.text ? c.text : "(missing)");
  }
  // Pins the fallback near 4.7297, so a wrong quotient in the expected value shows up here.
  EXPECT_NEAR(fallback, 4.7297, 1e-4);
}

TEST_F(DeviceSettings, BorderRoundsHalvesToEvenAndABadValueKeepsTen) {
  for (const auto& [text, expected] :
       std::vector<std::pair<std::string, int>>{{"7.5", 8}, {"8.5", 8}, {"25", 25}, {" 3 ", 3}, {"", 10}}) {
    Setting("Border", text);
    Create();
    EXPECT_EQ(globals.g_Border, expected) << text;
  }
  EXPECT_TRUE(Boxes().empty());

  // Text that is not a number raises error 13 at step 520 of creation. The border stays 10, and
  // the error is shown as a warning box.
  Setting("Border", "abc");
  Create();
  EXPECT_EQ(globals.g_Border, 10);
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #13 PlumetaZEVDevice:Class_Initialize:520 Type mismatch"});
  // The report is logged (the new log is on by then) and titled with the deliverable's name.
  EXPECT_EQ(fake.boxes.boxes[0].title, u"PlumetaZEVDevice2018_2");
  // The new log's first line is its header, followed by the same error text the box showed.
  EXPECT_EQ(NewLogLines(),
            (Strings{"HEADER", "|ERROR #13 PlumetaZEVDevice:Class_Initialize:520 Type mismatch"}));

  Mark();
  // 40000 is beyond what the border holds, so creation raises error 6 instead. The border again
  // keeps 10.
  Setting("Border", "40000");
  Create();
  EXPECT_EQ(globals.g_Border, 10);
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #6 PlumetaZEVDevice:Class_Initialize:520 Overflow"});
}

// The root folder is the drive of WindowsFolder only when that text starts with a drive letter and
// a backslash. "WIN" and "D:/WIN" both give C:. Forward slashes in the image path become
// backslashes, and a trailing backslash is added.
TEST_F(DeviceSettings, ImagePathExpandsItsMacrosInOrder) {
  const struct {
    const char* windows;  // nullptr: missing
    const char* image;
    const char* user;
    std::u16string root;
    std::u16string expected;
  } cases[] = {
      {nullptr, nullptr, "jdoe", u"C:", u"C:\\Tavex\\Temp\\"},
      {"D:\\WIN", "$ROOT\\Sig\\$USER/", "jdoe", u"D:", u"D:\\Sig\\jdoe\\"},
      {"WIN", "$ROOT\\Sig", "jdoe", u"C:", u"C:\\Sig\\"},
      {"D:/WIN", "$ROOT\\Sig", "jdoe", u"C:", u"C:\\Sig\\"},
      {nullptr, "$WIN\\Temp", "jdoe", u"C:", u"C:\\WINDOWS\\Temp\\"},
      {"E:\\Apps", "$WIN/Img/$USER/$USER", "ann", u"E:", u"E:\\Apps\\Img\\ann\\ann\\"},
      // Macros are replaced with case, each in its turn: a user name may hold
      // the root macro, a lower-case macro stays.
      {"D:\\W", "$ROOT\\$USER\\$user", "x$ROOT", u"D:", u"D:\\xD:\\$user\\"},
  };
  for (const auto& c : cases) {
    // A fresh registry for each case, so a WindowsFolder or ImagePath from the previous case
    // cannot carry over.
    fake.registry = fakes::FakeRegistry();
    Setting("LogEnabled", "1");
    if (c.windows) Setting("WindowsFolder", c.windows);
    if (c.image) Setting("ImagePath", c.image);
    fake.session.user = FromUtf8(c.user);
    Create();
    EXPECT_EQ(device->m_RootFolder, c.root) << (c.image ? c.image : "(missing)");
    EXPECT_EQ(globals.g_ImagePath, c.expected) << (c.image ? c.image : "(missing)");
  }
  // The expanded image folder is created, without its trailing backslash.
  EXPECT_TRUE(fake.files.FolderExists(u"E:\\Apps\\Img\\ann\\ann"));
}

// The log file is named "Plumeta" followed by the user, the creation date as yymmdd and ".log".
// For example, the fourth of March gives 240305.
TEST_F(DeviceSettings, LogFileIsNamedAfterUserAndCreationDate) {
  fake.clock.local = DateTime{2024, 3, 5, 23, 59, 58, 0};
  Create();
  device->Initialize(host);
  EXPECT_TRUE(fake.files.FileExists(u"C:/Tavex/Temp/Plumetajdoe240305.log"));
  // The name is fixed at creation: past midnight the object keeps its file.
  fake.clock.local = DateTime{2024, 3, 6, 0, 0, 1, 0};
  // Terminate runs after midnight, yet it writes to the file named at creation; no file with the
  // new date appears.
  device->Terminate();
  EXPECT_FALSE(fake.files.FileExists(u"C:/Tavex/Temp/Plumetajdoe240306.log"));

  // Another folder, with the separator the folder routine appends.
  Setting("LogFilePath", "D:\\Logs");
  fake.session.user = u"ann";
  Create();
  device->Initialize(host);
  // "ann" and the new date are used because this object was created after the clock moved.
  EXPECT_TRUE(fake.files.FileExists(u"D:\\Logs/Plumetaann240306.log"));
  // The folder routine appends "/" even to a path written with backslashes.
  EXPECT_EQ(fake.files.CreatedFolders().back(), u"D:\\Logs/");
}

TEST_F(DeviceSettings, UserNameThatCannotBeHadIsEmpty) {
  // When the session cannot give the user name, the name is empty and no box is shown.
  fake.session.fail = true;
  Create();
  EXPECT_EQ(globals.g_UserName, u"");
  EXPECT_TRUE(Boxes().empty());
  device->Initialize(host);
  // With an empty name, the log file name has the date right after "Plumeta".
  EXPECT_TRUE(fake.files.FileExists(u"C:/Tavex/Temp/Plumeta261214.log"));

  // The name buffer holds 99 characters and its terminator: a longer name
  // cannot be had either.
  fake.session.fail = false;
  // 99 characters fit the buffer; 100 make the lookup fail, which again gives an empty name with
  // no report.
  fake.session.user = String(99, u'u');
  Create();
  EXPECT_EQ(globals.g_UserName.size(), 99u);
  fake.session.user = String(100, u'u');
  Create();
  EXPECT_EQ(globals.g_UserName, u"");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceSettings, PadKeyStringComesFromTheSettingsAndIsNeverLogged) {
  Setting("PadKeyString", "0123456789ABCDEF");
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(globals.g_PadKeyString, u"0123456789ABCDEF");
  // Initialize passes the configured key to the pad.
  EXPECT_EQ(pad->Str("KeyString"), u"0123456789ABCDEF");
  // A document key is set, then Terminate's shutdown sends the configured key again.
  pad->SetKeyString(u"document key");
  Form()->Focus(u"m_CmdAccept");
  device->Terminate();
  EXPECT_EQ(pad->Str("KeyString"), u"0123456789ABCDEF");
  // The key text never appears in the log file.
  EXPECT_EQ(fake.files.Text(log_file).find("0123456789ABCDEF"), std::string::npos);

  // Empty, it gives the built-in key again.
  Setting("PadKeyString", "");
  // An empty setting falls back to the built-in key, just as a missing one does.
  Create();
  EXPECT_EQ(globals.g_PadKeyString, u"7E3A91C4B58D26F1");
}

TEST_F(DeviceSettings, SecondObjectReadsAgainAndItsLogWritesTheHeaderAgain) {
  Setting("Border", "20");
  ASSERT_TRUE(Initialize());
  // Keeps the first object alive while the second is created over the same shared globals.
  const auto first = device;
  Setting("Border", "30");
  Setting("AcceptLogic", "all");
  Create();
  // The second creation reads the settings again into the shared globals and overwrites the first
  // object's values.
  EXPECT_EQ(globals.g_Border, 30);
  EXPECT_EQ(globals.g_AcceptLogic, u"ALL");
  // The first object's lines now go to the second log object, which starts
  // with its header line.
  first->Terminate();
  EXPECT_EQ(NewLogLines(),
            (Strings{"HEADER", "PlumetaZEVDevice|>Terminate", "PlumetaZEVDevice|  <Terminate"}));
  const auto lines = LogLines();
  // The log file now holds two headers, one from each log object.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(Log::kHeader)), 2);
}

class DeviceInitialize : public DeviceFixture {};

TEST_F(DeviceInitialize, MakesTheRenderInstanceLoadsTheWindowAndResetsThePad) {
  globals.g_HasLcd = true;
  globals.g_LcdXSize = 320;
  globals.g_LcdYSize = 240;
  globals.g_AcceptsDisplayContent = true;
  Create();
  Mark();
  // Initialize logs its entry with the version, then its result.
  ASSERT_TRUE(device->Initialize(host));

  EXPECT_EQ(DeviceLog(), (Strings{">Initialize Plumeta V2018.5.92.0", "  <Initialize=True"}));
  EXPECT_EQ(device->m_Host, host);
  // The render instance is made before the window loads.
  EXPECT_EQ(fake.objects.created, (std::vector<String>{u"SCRIVEX.ScrivexCtrl.1", u"SCRIVEXLib.Scrivex"}));
  ASSERT_EQ(window_less.size(), 1u);
  EXPECT_EQ(Render(), window_less[0]);
  // The render instance is initialised and given its justify mode and image file format.
  EXPECT_EQ(Render()->Calls(), (Strings{"InitScrivex()", "JustifyMode=5", "ImageFileFormat=0"}));
  ASSERT_TRUE(Window());
  EXPECT_TRUE(Window()->IsLoaded());
  EXPECT_EQ(Window()->Scrivex1(), pad);

  // Initialize clears the LCD flags and sizes left from earlier.
  EXPECT_FALSE(globals.g_HasLcd);
  EXPECT_EQ(globals.g_LcdXSize, 0);
  EXPECT_EQ(globals.g_LcdYSize, 0);
  EXPECT_FALSE(globals.g_AcceptsDisplayContent);
  // 14 % of 1000 is 140; the window's pad control gets its key state, sizes and signing area.
  EXPECT_EQ(device->m_ScaledHeight, 140);
  // The scaled height is 14% of the pad's logical Y size: 1000 gives 140. The #39 and #45
  // properties get half of it (70), and #42 and #48 get all of it. The signing area uses the
  // logical sizes 2000 by 1000.
  EXPECT_EQ(CallsFrom(pad->Calls(), kKey),
            (Strings{kKey, "EncryptionMode=0", "SigCompressionMode=0", "#39=70", "#45=70", "#42=140",
                     "#48=140", "SetSigningArea(0,0,0,2000,1000)"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceInitialize, ScaledHeightIsClampedTo132Through200) {
  const struct {
    std::int32_t logical;
    std::int16_t scaled;
  } cases[] = {{1000, 140}, {800, 132}, {2000, 200}, {0, 132}, {1436, 200}, {-500, 132}};
  for (const auto& c : cases) {
    pad->SetTabletLogicalYSize(c.logical);
    Initialize();
    device->SetTheSigWindow();
    EXPECT_EQ(device->m_ScaledHeight, c.scaled) << c.logical;
    // #39 always gets half of the clamped value, for example 132 / 2 = 66.
    EXPECT_EQ(pad->unnamed[39], Variant(static_cast<std::int16_t>(c.scaled / 2))) << c.logical;
    EXPECT_EQ(pad->unnamed[42], Variant(c.scaled)) << c.logical;
    // The signing area uses the unclamped logical height.
    EXPECT_EQ(CallsFrom(pad->Calls(), "SetSigningArea(0,0,0,2000," + std::to_string(c.logical) + ")").size(),
              1u);
  }
}

TEST_F(DeviceInitialize, StopsAtTheFirstFailure) {
  // A logical height beyond 16 bits: reported once, False, no signing area.
  pad->SetTabletLogicalYSize(40000);
  Create();
  Mark();
  EXPECT_FALSE(device->Initialize(host));
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #6 PlumetaZEVDevice:Initialize:240 Overflow"});
  EXPECT_EQ(DeviceLog(), Strings{">Initialize Plumeta V2018.5.92.0"});
  // Stopping at the first failure means neither the half-height property nor the signing area is
  // set.
  EXPECT_TRUE(CallsFrom(pad->Calls(), "#39=66").empty());
  EXPECT_TRUE(CallsFrom(pad->Calls(), "SetSigningArea(0,0,0,2000,40000)").empty());
}

TEST_F(DeviceInitialize, RenderInstanceThatCannotBeMadeLeavesTheWindowUnloaded) {
  // Making the render instance raises error 429 at step 100.
  fake.objects.Register(kPadProgIdRender, []() -> ObjectRef { Raise(err::kCannotCreateObject); });
  Create();
  Mark();
  EXPECT_FALSE(device->Initialize(host));
  EXPECT_EQ(
      Boxes(),
      Strings{"warning|ERROR #429 PlumetaZEVDevice:Initialize:100 ActiveX component can't create object"});
  ASSERT_TRUE(Window());
  // The window object exists but was never loaded, and the pad was never touched. The host is
  // stored anyway, because that happens before the failure.
  EXPECT_FALSE(Window()->IsLoaded());
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_EQ(device->m_Host, host);

  // Terminate then skips the pad and still ends everything else, without a report.
  Mark();
  // With the window never loaded, Terminate skips the pad shutdown. It still releases the window
  // and the host, and shows no box.
  device->Terminate();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_FALSE(Window());
  EXPECT_FALSE(device->m_Host);
  EXPECT_EQ(DeviceLog(), (Strings{">Terminate", "  <Terminate"}));
}

TEST_F(DeviceInitialize, AgainUnloadsTheEarlierWindowAndMakesNewOnes) {
  ASSERT_TRUE(Initialize());
  const auto earlier_window = Window();
  fakes::FakeForm* earlier_form = Form();
  const auto earlier_render = Render();
  const auto other_host = std::make_shared<fakes::RecordingSignatureHost>();
  globals.g_HasLcd = true;
  // A second Initialize with a new host.
  ASSERT_TRUE(device->Initialize(other_host));
  // The earlier window is unloaded, and a new window, form and render instance take its place.
  EXPECT_FALSE(earlier_window->IsLoaded());
  EXPECT_NE(Window(), earlier_window);
  EXPECT_TRUE(Window()->IsLoaded());
  EXPECT_NE(Form(), earlier_form);
  EXPECT_EQ(window_less.size(), 2u);
  EXPECT_NE(Render(), earlier_render);
  EXPECT_EQ(device->m_Host, other_host);
  // The LCD flag set before the call is cleared again.
  EXPECT_FALSE(globals.g_HasLcd);
}

TEST_F(DeviceInitialize, SetTheSigWindowAddsTheLcdInkAreaOnAnLcdPad) {
  ASSERT_TRUE(Initialize());
  globals.g_HasLcd = true;
  globals.g_LcdXSize = 320;
  globals.g_LcdYSize = 240;
  device->SetTheSigWindow();
  // On an LCD pad, the LCD ink area from the global LCD sizes follows the signing area.
  EXPECT_EQ(pad->Calls(), (Strings{"SetSigningArea(0,0,0,2000,1000)", "SetLcdInkArea(0,0,320,240)"}));
  // Sizes beyond 16 bits overflow; each step is reported and the next runs.
  Mark();
  // A logical X of 70000 and an LCD width of 65535 both overflow. Steps 30 and 50 each report
  // error 6, the next step still runs, and neither pad call is made.
  pad->SetTabletLogicalXSize(70000);
  globals.g_LcdXSize = 65535;
  pad->ClearCalls();
  device->SetTheSigWindow();
  EXPECT_EQ(Boxes(), (Strings{"warning|ERROR #6 PlumetaZEVDevice:SetTheSigWindow:30 Overflow",
                              "warning|ERROR #6 PlumetaZEVDevice:SetTheSigWindow:50 Overflow"}));
  EXPECT_TRUE(pad->Calls().empty());
}

class DeviceTerminate : public DeviceFixture {
 protected:
  // Image files of several users, days and formats in the image folder.
  void AddImageFiles() {
    // Terminate deletes only the jdoe_20… files, in either letter case, with the configured
    // extension. ann's file, 1999's file, the .jpg file and jdoe_x stay.
    for (const char16_t* name :
         {u"jdoe_20240305093000123.bmp", u"jdoe_20991231.bmp", u"JDOE_2025.BMP", u"jdoe_19991231.bmp",
          u"jdoe_20240305.jpg", u"ann_20240305.bmp", u"jdoe_x.bmp"}) {
      fake.files.AddFile(String(u"C:\\Tavex\\Temp\\") + name, {'B', 'M'});
    }
  }
  // Lists the image folder's names that contain an underscore, which covers every image file added
  // above.
  std::vector<String> Remaining() { return fake.files.ListFiles(u"C:\\Tavex\\Temp", u"*_*"); }
};

TEST_F(DeviceTerminate, ShutsThePadDownDeletesTheImagesReleasesTheHostAndUnloads) {
  ASSERT_TRUE(Initialize());
  AddImageFiles();
  // A focused control on the form is what lets Terminate run the pad shutdown.
  Form()->Focus(u"m_CmdAccept");
  pad->SetTabletState(1);
  globals.g_HasLcd = true;
  const auto window = Window();
  pad->ClearCalls();

  device->Terminate();
  // Terminate sets the shared terminating flag.
  EXPECT_TRUE(globals.g_Terminating);
  EXPECT_EQ(DeviceLog(), (Strings{">Terminate", "  <Terminate"}));
  // With the tablet open and an LCD present, the shutdown starts with LCD ink mode. It then closes
  // the tablet, masks pen events, restores the built-in key state and clears the tablet.
  EXPECT_EQ(CallsFrom(pad->Calls(), "LcdInkMode=1"),
            (Strings{"LcdInkMode=1", "TabletState=0", "SetPenEventMask(0)", kKey, "EncryptionMode=0",
                     "SigCompressionMode=0", "ClearTablet()"}));
  EXPECT_EQ(Remaining(), (std::vector<String>{u"ann_20240305.bmp", u"jdoe_19991231.bmp", u"jdoe_20240305.jpg",
                                              u"jdoe_x.bmp"}));
  EXPECT_FALSE(device->m_Host);
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_FALSE(Window());
  // The render instance stays until the object goes.
  EXPECT_TRUE(device->m_ImageCtrl);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceTerminate, ClosedTabletOrNoLcdSkipsTheLcd) {
  for (const auto& [tablet_open, has_lcd] :
       std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}) {
    ASSERT_TRUE(Initialize());
    Form()->Focus(u"m_CmdAccept");
    pad->SetTabletState(tablet_open ? 1 : 0);
    globals.g_HasLcd = has_lcd;
    pad->ClearCalls();
    device->Terminate();
    EXPECT_TRUE(CallsFrom(pad->Calls(), "LcdInkMode=1").empty());
    // Without the LCD step, the shutdown is the six calls from TabletState=0 to ClearTablet.
    EXPECT_EQ(CallsFrom(pad->Calls(), "TabletState=0").size(), 6u);
  }
}

TEST_F(DeviceTerminate, WindowWithoutActiveControlSkipsOnlyTheShutdown) {
  ASSERT_TRUE(Initialize());
  AddImageFiles();
  const auto window = Window();
  // No control has focus, so only the pad shutdown is skipped. The files are still deleted (four
  // remain), the host is released and the window is unloaded.
  device->Terminate();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_EQ(Remaining().size(), 4u);
  EXPECT_FALSE(device->m_Host);
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_FALSE(Window());
}

TEST_F(DeviceTerminate, TwiceAndBeforeInitializeOnlyDeleteFilesAndRelease) {
  ASSERT_TRUE(Initialize());
  device->Terminate();
  AddImageFiles();
  Mark();
  // A second Terminate, and one on an object never initialized, make no pad calls and show no box,
  // but each still deletes the image files.
  device->Terminate();
  EXPECT_EQ(DeviceLog(), (Strings{">Terminate", "  <Terminate"}));
  EXPECT_EQ(Remaining().size(), 4u);
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_TRUE(Boxes().empty());

  // A new object, never initialized.
  AddImageFiles();
  Create();
  Mark();
  device->Terminate();
  EXPECT_EQ(DeviceLog(), (Strings{">Terminate", "  <Terminate"}));
  EXPECT_EQ(Remaining().size(), 4u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceTerminate, DeletesOnlyTheConfiguredFormatsExtension) {
  ASSERT_TRUE(Initialize());
  AddImageFiles();
  // With format 3, only the .jpg file is deleted and every .bmp file stays.
  globals.g_ImageFileFormat = 3;
  device->Terminate();
  EXPECT_EQ(Remaining(),
            (std::vector<String>{u"ann_20240305.bmp", u"jdoe_19991231.bmp", u"jdoe_20240305093000123.bmp",
                                 u"JDOE_2025.BMP", u"jdoe_20991231.bmp", u"jdoe_x.bmp"}));
}

TEST_F(DeviceTerminate, FailedListingEndsTheDeletionAndTheRestStillRuns) {
  ASSERT_TRUE(Initialize());
  // Every file operation fails with error 75: the listing at step 180 is reported once.
  fake.files.FailEverything(err::kPathFileAccessError);
  const auto window = Window();
  device->Terminate();
  fake.files.FailEverything(0);
  // The listing fails once; the log lines cannot be written either (each
  // shown in a plain box by the log itself).
  const Strings boxes = Boxes();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(),
                       "warning|ERROR #75 PlumetaZEVDevice:ISigDevice_Terminate:180 Path/File access error"),
            1);
  // The host is still released and the window unloaded after the deletion fails.
  EXPECT_FALSE(device->m_Host);
  EXPECT_FALSE(window->IsLoaded());
}

TEST_F(DeviceTerminate, LabelCarriesTheEditionsPrefix) {
  // Without a log every trace line fails with 91; the label shows the prefix.
  for (const Edition* edition : {&editions::k2018, &editions::k2015_2}) {
    // Each edition gets its own platform and globals.
    fakes::FakePlatform other;
    GlobalVars other_globals(other.platform, *edition);
    PlumetaZEVDevice object(other_globals);
    // Removing the log makes each trace line fail with error 91 at step 280. The box text includes
    // the edition's method prefix before "Terminate".
    other_globals.g_Log.reset();
    object.Terminate();
    ASSERT_FALSE(other.boxes.boxes.empty());
    EXPECT_EQ(ToUtf8(other.boxes.boxes.back().text),
              std::string("ERROR #91 PlumetaZEVDevice:") + ToUtf8(edition->method_prefix) +
                  "Terminate:280 Object variable or With block variable not set");
  }
}

}  // namespace
}  // namespace plumeta
