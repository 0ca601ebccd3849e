// Opening the pad: DetectDevice, the port finder (FindVCPPort, ExecCmd) and
// ReconnectIfNeeded with its retry question.
#include <set>

#include "DeviceFixture.h"

namespace plumeta {
namespace {

using Strings = std::vector<std::string>;

// The path at which the tests expect the device to look for the port finder. InstallFinder puts a
// file there, and with no file there no finder process is started.
const String kFinder = u"C:\\WINDOWS\\Scrivex\\Zolnar.exe";
// The exact command line the finder is expected to get: the quoted program path followed by its
// switches. SERNUM "0" cuts off the trailing -sn switch, leaving the line ending in " -pid 7110".
const String kFinderCommandLine =
    u"\"C:\\WINDOWS\\Scrivex\\Zolnar.exe\" -s -vid 0403 -pid 6001 -pid 7110 -sn TAVEXBSB";
// The retry question in the "kind|text" form that Boxes() produces, so ReconnectIfNeeded tests can
// compare Boxes() with copies of it.
const std::string kRetry = "question|Tavex Pad not found please check connection.  Retry?";

// Returns the calls that are among `wanted`, in order.
Strings Only(const Strings& calls, const std::set<std::string>& wanted) {
  // Keeps the order and duplicates of `calls` and drops every call not in `wanted`. Tests can then
  // check the order of a few pad calls and ignore the rest. For example,
  // {"A","TabletState=1","B","TabletState=1"} with wanted {"TabletState=1"} gives two entries.
  Strings out;
  for (const std::string& call : calls) {
    if (wanted.count(call)) out.push_back(call);
  }
  return out;
}

// Built with the default kCreatedOnly start, so each test calls Initialize itself. Every
// Initialize makes a new device and clears the recordings, but registry settings, fake process
// settings and `globals` persist between calls.
class DetectDevice : public DeviceFixture {
 protected:
  explicit DetectDevice(const Edition& edition = editions::k2018_2) : DeviceFixture(edition) {}
  void InstallFinder() { fake.files.AddFile(kFinder, {'M', 'Z'}); }
};

TEST_F(DetectDevice, OpensAnLcdPadAndLaysItOut) {
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=True"}));
  EXPECT_EQ(globals.g_LcdXSize, 320);
  EXPECT_EQ(globals.g_LcdYSize, 240);
  EXPECT_TRUE(globals.g_HasLcd);
  EXPECT_TRUE(globals.g_AcceptsDisplayContent);
  EXPECT_EQ(Window()->AnnotationFontHeight(), 19);
  // "TabletState=0" is among the wanted calls but not in the expected result, so this also checks
  // that DetectDevice opens the tablet and never closes it again.
  EXPECT_EQ(Only(pad->Calls(), {"#51=False", "TabletState=1", "#186(0)", "TabletState=0"}),
            (Strings{"#51=False", "TabletState=1", "#186(0)"}));
  // Int reads the last value set on the fake, so the tablet is left in state 1.
  EXPECT_EQ(pad->Int("TabletState"), 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DetectDevice, PadVersionDecidesWhetherTheFinderRuns) {
  InstallFinder();
  fake.processes.exit_code = 3;
  const struct {
    const char16_t* version;
    const char* findvcp;  // nullptr: missing
    bool runs;
  } cases[] = {
      {u"4.4.0.12", nullptr, true},  {u"4.4.0.", "1", true},    {u"4.4.01", nullptr, false},
      {u"14.4.0.1", nullptr, false}, {u"4.4.0.12", "0", false}, {u"4.4.0.12", "no", true},
  };
  for (const auto& c : cases) {
    // Settings stay in the fake registry between rows, so the third and fourth rows still run with
    // FINDVCP "1" from the second row.
    if (c.findvcp) Setting("FINDVCP", c.findvcp);
    pad->version = c.version;
    // Cleared because a found port is kept in `globals` and passed to later devices; a port left
    // from an earlier row would hide whether the finder ran.
    globals.g_VcpPort = 0;
    ASSERT_TRUE(Initialize());
    device->DetectDevice();
    // Initialize's Mark emptied the process starts, so the count covers only this DetectDevice
    // call.
    EXPECT_EQ(fake.processes.starts.size(), c.runs ? 1u : 0u) << ToUtf8(c.version);
    EXPECT_EQ(globals.g_VcpPort, c.runs ? 3 : 0) << ToUtf8(c.version);
  }
}

TEST_F(DetectDevice, FinderIsStartedWithItsCommandLine) {
  InstallFinder();
  pad->version = u"4.4.0.12";
  ASSERT_TRUE(Initialize());
  device->DetectDevice();
  ASSERT_EQ(fake.processes.starts.size(), 1u);
  EXPECT_EQ(fake.processes.starts[0].program, kFinder);
  EXPECT_EQ(fake.processes.starts[0].command_line, kFinderCommandLine);

  // SERNUM "0" drops the serial number; any other value keeps it.
  for (const auto& [sernum, ends_with] : std::vector<std::pair<std::string, std::u16string>>{
           {"0", u" -pid 7110"}, {"00", u" -sn TAVEXBSB"}, {"1", u" -sn TAVEXBSB"}}) {
    // The same device is kept, so each DetectDevice reads SERNUM again. Mark clears the previous
    // start, so starts[0] is this pass's start.
    Setting("SERNUM", sernum);
    Mark();
    device->DetectDevice();
    ASSERT_EQ(fake.processes.starts.size(), 1u);
    // "00" keeps the serial number, so only the text "0" drops it, not any value equal to zero.
    EXPECT_TRUE(fake.processes.starts[0].command_line.ends_with(ends_with)) << sernum;
  }

  // The finder below another Windows folder.
  Setting("WindowsFolder", "D:\\Win");
  fake.files.AddFile(u"D:\\Win\\Scrivex\\Zolnar.exe", {'M', 'Z'});
  ASSERT_TRUE(Initialize());
  device->DetectDevice();
  ASSERT_EQ(fake.processes.starts.size(), 1u);
  EXPECT_EQ(fake.processes.starts[0].program, u"D:\\Win\\Scrivex\\Zolnar.exe");
}

TEST_F(DetectDevice, OnlyAnExitStatusFrom1To32767IsAPort) {
  InstallFinder();
  pad->version = u"4.4.0.12";
  // Each pair is a finder exit status and the port expected from it. Only 1 to 32767 become the
  // port; 0, negative values and 40000 leave it at 0.
  for (const auto& [exit_code, port] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {3, 3}, {127, 127}, {32767, 32767}, {0, 0}, {-4, 0}, {-1, 0}, {40000, 0}}) {
    fake.processes.exit_code = exit_code;
    ASSERT_TRUE(Initialize());
    device->DetectDevice();
    EXPECT_EQ(globals.g_VcpPort, port) << exit_code;
    // CallsFrom returns nothing when the call is missing. So a port of 0 must mean no
    // "TabletComPort=0" call at all, and a port of 3 means that "TabletComPort=3" was set.
    EXPECT_EQ(CallsFrom(pad->Calls(), "TabletComPort=" + std::to_string(port)).empty(), port == 0)
        << exit_code;
  }
  // A finder that does not start is no port either.
  fake.processes.start_fails = true;
  // start_fails makes ExecCmd give -1, which is outside the port range, so the port is 0.
  ASSERT_TRUE(Initialize());
  device->DetectDevice();
  EXPECT_EQ(globals.g_VcpPort, 0);
}

TEST_F(DetectDevice, MissingFinderStartsNothing) {
  pad->version = u"4.4.0.12";
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(device->DetectDevice());
  EXPECT_TRUE(fake.processes.starts.empty());
  EXPECT_EQ(globals.g_VcpPort, 0);
  EXPECT_TRUE(CallsFrom(pad->Calls(), "TabletComPort=0").empty());
}

TEST_F(DetectDevice, FoundPortIsGivenAgainByLaterCallsOfAnyObject) {
  InstallFinder();
  pad->version = u"4.4.0.12";
  fake.processes.exit_code = 5;
  ASSERT_TRUE(Initialize());
  device->DetectDevice();
  // Version 5.0 does not start the finder, yet the port 5 found by the first device is still in
  // `globals`, and this second device gives it to the pad.
  pad->version = u"5.0";
  ASSERT_TRUE(Initialize());
  device->DetectDevice();
  EXPECT_TRUE(fake.processes.starts.empty());
  EXPECT_FALSE(CallsFrom(pad->Calls(), "TabletComPort=5").empty());
}

TEST_F(DetectDevice, FinderThatDoesNotEndIsEndedAfterTheTimeOut) {
  InstallFinder();
  pad->version = u"4.4.0.12";
  fake.processes.never_ends = true;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(device->DetectDevice());
  // wait_for records each wait bound. A single 10000 entry is the default bound of 10 s.
  EXPECT_EQ(fake.processes.calls->wait_for, std::vector<std::int32_t>{10000});
  EXPECT_EQ(fake.processes.calls->kills, 1);
  EXPECT_EQ(globals.g_VcpPort, 0);
  // The timeout appears only as a log line; DetectDevice still returns True and shows no box.
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  ExecCmd FAIL Timeout=10000 ms, program ended",
                                  "  <DetectDevice=True"}));
  EXPECT_TRUE(Boxes().empty());

  // The bound is a setting of its own; what is no whole number of 1 to 600000 ms gives 10 s.
  for (const auto& [text, ms] : std::vector<std::pair<std::string, std::int32_t>>{{"250", 250},
                                                                                  {"600000", 600000},
                                                                                  {"1", 1},
                                                                                  {"0", 10000},
                                                                                  {"-5", 10000},
                                                                                  {"600001", 10000},
                                                                                  {"1.5", 10000},
                                                                                  {"abc", 10000},
                                                                                  {"", 10000}}) {
    // never_ends is still set, so the port stays 0 and each pass starts and times out the finder
    // again. "1.5" gives the default here, while ImageFileFormat takes "2.5" as 2.
    Setting("FINDVCPTimeout", text);
    fake.processes.calls->wait_for.clear();
    device->DetectDevice();
    EXPECT_EQ(fake.processes.calls->wait_for, std::vector<std::int32_t>{ms}) << text;
  }
  // A finder that ends in time is not ended.
  fake.processes.never_ends = false;
  fake.processes.exit_code = 4;
  fake.processes.calls->kills = 0;
  // The port is still 0 from the timeouts, so the finder runs once more and this time exits with
  // 4.
  device->DetectDevice();
  EXPECT_EQ(fake.processes.calls->kills, 0);
  EXPECT_EQ(globals.g_VcpPort, 4);
}

TEST_F(DetectDevice, ExecCmdGivesMinusOneWhenTheProgramDoesNotStart) {
  ASSERT_TRUE(Initialize());
  fake.processes.start_fails = true;
  // A start failure gives -1 and no box; the caller decides what that means.
  EXPECT_EQ(device->ExecCmd(u"C:\\x.exe", u" -a", 0x08000000), -1);
  EXPECT_TRUE(Boxes().empty());
  fake.processes.start_fails = false;
  fake.processes.exit_code = -56;
  // The exit status comes back unchanged, even when it is negative; DetectDevice's range check
  // turns such values into no port.
  EXPECT_EQ(device->ExecCmd(u"C:\\x.exe", u" -a", 0x08000000), -56);
  // The argument text is appended straight after the quoted path, so its own leading space
  // separates the two.
  EXPECT_EQ(fake.processes.starts.back().command_line, u"\"C:\\x.exe\" -a");
}

TEST_F(DetectDevice, LcdHeightGivesTheAnnotationFontHeight) {
  // Each tuple is an LCD width, height and the expected font height. 640 x 163 gives 13 next to
  // 240 x 162 giving 12, so the height alone differs between those rows.
  for (const auto& [width, height, font] : std::vector<std::tuple<int, int, int>>{
           {320, 240, 19}, {240, 64, 12}, {240, 162, 12}, {640, 163, 13}, {640, 480, 28}, {800, 350, 28}}) {
    pad->lcd_width = width;
    pad->lcd_height = height;
    ASSERT_TRUE(Initialize());
    EXPECT_TRUE(device->DetectDevice());
    EXPECT_EQ(globals.g_LcdXSize, width);
    EXPECT_EQ(globals.g_LcdYSize, height);
    EXPECT_EQ(Window()->AnnotationFontHeight(), font) << height;
  }
}

TEST_F(DetectDevice, Only240By64GetsTheGeometryCall) {
  const std::string geometry = "SetLcdGeometry(0,240,64,100,100,1900,600)";
  for (const auto& [height, expected] : std::vector<std::pair<int, bool>>{{64, true}, {128, false}}) {
    pad->lcd_width = 240;
    pad->lcd_height = height;
    ASSERT_TRUE(Initialize());
    EXPECT_TRUE(device->DetectDevice());
    // Only() keeps order, so for 240 x 64 the geometry call must come after #186(0).
    EXPECT_EQ(Only(pad->Calls(), {"#186(0)", geometry}),
              expected ? (Strings{"#186(0)", geometry}) : Strings{"#186(0)"});
  }
}

TEST_F(DetectDevice, PadWithoutLcdDependsOnTheTabletStateAlone) {
  pad->lcd_width = 0;
  pad->lcd_height = 0;
  pad->connected = false;  // never asked about
  pad->attached = true;
  ASSERT_TRUE(Initialize());
  // A disconnected pad does not open: the result is False, yet no Disconnect line.
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(),
            (Strings{">DetectDevice", "  DetectDevice FAIL TabletState=0", "  <DetectDevice=False"}));
  EXPECT_FALSE(globals.g_HasLcd);
  EXPECT_FALSE(globals.g_AcceptsDisplayContent);
  EXPECT_EQ(Window()->AnnotationFontHeight(), 0);
  // The tablet did not open, so the LCD layout call #186(0) is never made.
  EXPECT_TRUE(CallsFrom(pad->Calls(), "#186(0)").empty());

  // The same device opens once the pad connects, without a new Initialize. Display content stays
  // off because there is no LCD.
  pad->connected = true;
  Mark();
  EXPECT_TRUE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=True"}));
  EXPECT_FALSE(globals.g_AcceptsDisplayContent);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DetectDevice, DisconnectedLcdPadFailsWithoutAsking) {
  pad->connected = false;
  ASSERT_TRUE(Initialize());
  // Set beforehand to show that a failed DetectDevice clears it.
  globals.g_AcceptsDisplayContent = true;
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=False FAIL Disconnect"}));
  EXPECT_FALSE(globals.g_AcceptsDisplayContent);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DetectDevice, TabletThatDoesNotOpenIsLoggedOnce) {
  pad->attached = false;
  ASSERT_TRUE(Initialize());
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(),
            (Strings{">DetectDevice", "  DetectDevice FAIL TabletState=0", "  <DetectDevice=False"}));
  EXPECT_FALSE(globals.g_AcceptsDisplayContent);
  EXPECT_TRUE(CallsFrom(pad->Calls(), "#186(0)").empty());
}

TEST_F(DetectDevice, ImageFileFormatTakesTheLeadingNumber) {
  ASSERT_TRUE(Initialize());
  for (const auto& [text, format] : std::vector<std::pair<std::string, int>>{
           {"3", 3}, {"4x", 4}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"", 0}}) {
    Setting("ImageFileFormat", text);
    device->DetectDevice();
    EXPECT_EQ(globals.g_ImageFileFormat, format) << text;
  }
  // Beyond 16 bits: reported, False at once, no exit line, the format stays.
  globals.g_ImageFileFormat = 7;
  Setting("ImageFileFormat", "70000");
  Mark();
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(globals.g_ImageFileFormat, 7);
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #6 PlumetaZEVDevice:ISigDevice_DetectDevice:110 Overflow"});
  EXPECT_EQ(DeviceLog(), Strings{">DetectDevice"});
  // No TabletState=1 call: DetectDevice gave up before opening the tablet.
  EXPECT_TRUE(CallsFrom(pad->Calls(), "TabletState=1").empty());
}

TEST_F(DetectDevice, WithoutWindowOrPadControlOnlyItsFailLine) {
  Create();
  Mark();
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=False FAIL SignCaptureForm Is Nothing"}));
  EXPECT_TRUE(Boxes().empty());

  // After Terminate, as before Initialize.
  ASSERT_TRUE(Initialize());
  device->Terminate();
  Mark();
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=False FAIL SignCaptureForm Is Nothing"}));
  EXPECT_TRUE(Boxes().empty());

  // Initialize whose render instance failed leaves a window without its pad control.
  fake.objects.Register(kPadProgIdRender, []() -> ObjectRef { Raise(err::kCannotCreateObject); });
  Create();
  device->Initialize(host);
  Mark();
  EXPECT_FALSE(device->DetectDevice());
  // This case has its own fail text, separate from the missing-window case above.
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=False FAIL Scrivex Is Nothing"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DetectDevice, FailingPadCallReportsOnceAndReturnsFalse) {
  ASSERT_TRUE(Initialize());
  // Fail makes the named pad member raise the given error number, so the error reaches
  // DetectDevice's report.
  pad->Fail("LcdSize", 438);
  EXPECT_FALSE(device->DetectDevice());
  EXPECT_EQ(
      Boxes(),
      Strings{"warning|ERROR #438 PlumetaZEVDevice:ISigDevice_DetectDevice:210 Object doesn't support this "
              "property or method"});
  EXPECT_EQ(DeviceLog(), Strings{">DetectDevice"});
  EXPECT_TRUE(CallsFrom(pad->Calls(), "TabletState=1").empty());
}

// Same edition as DetectDevice; the name only groups the tests of this edition's override
// settings.
class DetectDeviceSecondRevision : public DetectDevice {};

TEST_F(DetectDeviceSecondRevision, SettingsOverridePortAndTabletType) {
  InstallFinder();
  pad->version = u"4.4.0.12";
  fake.processes.exit_code = 3;
  Setting("TabletComPort2", "5");
  Setting("TabletType2", "4");
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(device->DetectDevice());
  // The found port is set first, then the override port, then the tablet type, and only then
  // "#51=False".
  EXPECT_EQ(Only(pad->Calls(), {"TabletComPort=3", "TabletComPort=5", "TabletType=4", "#51=False"}),
            (Strings{"TabletComPort=3", "TabletComPort=5", "TabletType=4", "#51=False"}));
  // The override is the last port set, so it is the one the pad keeps.
  EXPECT_EQ(pad->Int("TabletComPort"), 5);

  // A value that is no number is reported and DetectDevice gives up.
  Setting("TabletComPort2", "abc");
  Mark();
  EXPECT_FALSE(device->DetectDevice());
  // Unlike ImageFileFormat, where "abc" gives 0, text that is no number here raises error 13 and
  // stops DetectDevice before "#51=False".
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #13 PlumetaZEVDevice:ISigDevice_DetectDevice:310 Type mismatch"});
  EXPECT_EQ(DeviceLog(), Strings{">DetectDevice"});
  EXPECT_TRUE(CallsFrom(pad->Calls(), "#51=False").empty());
}

class DetectDeviceFirstRevision : public DetectDevice {
 protected:
  DetectDeviceFirstRevision() : DetectDevice(editions::k2015) {}
};

TEST_F(DetectDeviceFirstRevision, IgnoresTheOverrideSettings) {
  Setting("TabletComPort2", "abc");
  Setting("TabletType2", "4");
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(device->DetectDevice());
  // The k2015 edition reads neither override: no TabletType=4 call, and "abc" raises nothing.
  EXPECT_TRUE(Only(pad->Calls(), {"TabletType=4"}).empty());
  EXPECT_TRUE(Boxes().empty());
  // Its label carries the edition's prefix.
  Setting("ImageFileFormat", "99999");
  Mark();
  EXPECT_FALSE(device->DetectDevice());
  // The same overflow carries the label IESigDevice_DetectDevice here instead of
  // ISigDevice_DetectDevice.
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #6 PlumetaZEVDevice:IESigDevice_DetectDevice:110 Overflow"});
}

// A pad that comes back after `opens_to_connect` openings of its tablet.
class ComingBackPad : public fakes::FakePadControl {
 public:
  int opens_to_connect = 2;
  void SetTabletState(std::int32_t v) override {
    // The count goes down only on an opening while disconnected. With the default of 2, the second
    // such opening reconnects the pad.
    if (v == 1 && !connected && --opens_to_connect == 0) connected = true;
    FakePadControl::SetTabletState(v);
  }
};

class Reconnect : public DeviceFixture {
 protected:
  void SetUp() override {
    // SetUp replaces `pad` before Initialize. The hosted-class factory returns the current `pad`,
    // so the device gets this pad; the sizes are set again because the constructor set them on the
    // old one.
    auto coming_back = std::make_shared<ComingBackPad>();
    coming_back->SetTabletLogicalXSize(2000);
    coming_back->SetTabletLogicalYSize(1000);
    pad = coming_back;
    ASSERT_TRUE(Initialize());
    ASSERT_TRUE(device->DetectDevice());
    // The pad was connected during DetectDevice, so opens_to_connect is still 2 when the tests
    // start.
    pad->connected = false;
    Mark();
  }
  const std::set<std::string> kTablet{"TabletState=0", "TabletState=1", "#51=False"};
};

TEST_F(Reconnect, RetriesWhileTheSignerSaysYes) {
  fake.boxes.answers = {true, true};
  // The first reset's TabletState=1 only counts down to 1, so the pad stays disconnected and a
  // second question is asked. The second reset connects it, using up both yes answers.
  EXPECT_TRUE(device->ReconnectIfNeeded(true));
  EXPECT_EQ(Boxes(), (Strings{kRetry, kRetry}));
  EXPECT_EQ(fake.boxes.boxes[0].title, u"");  // the application's title
  // Two resets, then one inner DetectDevice on the same object.
  EXPECT_EQ(Only(pad->Calls(), kTablet), (Strings{"TabletState=0", "TabletState=1", "TabletState=0",
                                                  "TabletState=1", "#51=False", "TabletState=1"}));
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=True"}));
}

TEST_F(Reconnect, NoOrNotAskingLeavesThePadAsItIs) {
  fake.boxes.answers = {false};
  EXPECT_FALSE(device->ReconnectIfNeeded(true));
  EXPECT_EQ(Boxes(), Strings{kRetry});
  // A no answer makes no tablet call at all.
  EXPECT_TRUE(Only(pad->Calls(), kTablet).empty());

  Mark();
  // Without asking, a disconnected pad gives False with no box and no pad call of any kind.
  EXPECT_FALSE(device->ReconnectIfNeeded(false));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(pad->Calls().empty());
}

TEST_F(Reconnect, PadWithoutLcdCountsAsConnected) {
  globals.g_HasLcd = false;
  // Without an LCD the connection is not checked, so no question is asked even though the pad is
  // disconnected.
  EXPECT_TRUE(device->ReconnectIfNeeded(true));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Reconnect, FailedConnectionReadCountsAsNotConnected) {
  pad->connected = true;
  // The pad reports connected, but reading that fails with error 5. This is reported in a box, and
  // ReconnectIfNeeded then returns False.
  pad->Fail("IsPadConnected", 5);
  EXPECT_FALSE(device->ReconnectIfNeeded(false));
  EXPECT_EQ(Boxes(),
            Strings{"warning|ERROR #5 PlumetaZEVDevice:ReconnectIfNeeded:150 Invalid procedure call or "
                    "argument"});
}

TEST_F(Reconnect, WithoutWindowIsFalse) {
  // Terminate removes the window, so ReconnectIfNeeded returns False without any box.
  device->Terminate();
  Mark();
  EXPECT_FALSE(device->ReconnectIfNeeded(true));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace plumeta
