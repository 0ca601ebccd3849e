#include <memory>
#include <vector>

#include "automation/Conversions.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/PlumetaZEVDevice.h"
#include "support/ErrorSinks.h"
#include "support/FileRoutines.h"
#include "support/GlobalVars.h"
#include "support/LcdText.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

// Opening and reconnecting the pad.

namespace {

// The port finder, below the Windows folder, and what it is asked for.
constexpr StringView kFinderPath = u"\\Scrivex\\Zolnar.exe";
constexpr StringView kFinderArguments = u" -s -vid 0403 -pid 6001 -pid 7110";
constexpr StringView kFinderSerialNumber = u" -sn TAVEXBSB";
// The process creation flag that gives the child no window.
constexpr std::int32_t kCreateNoWindow = 0x08000000;

// How long ExecCmd waits for a program before it ends it and counts it as no
// result: the setting "FINDVCPTimeout" in milliseconds, 1 to 600000; anything
// else (missing, no whole number, out of range) gives 10 s.
constexpr StringView kTimeoutSetting = u"FINDVCPTimeout";
constexpr std::int32_t kDefaultTimeoutMs = 10000;
constexpr std::int32_t kLongestTimeoutMs = 600000;

std::int32_t WaitLimit(GlobalVars& globals) {
  const String text = DeviceSetting(globals, kTimeoutSetting);
  try {
    const double ms = TextToNumber(text);
    if (ms >= 1 && ms <= kLongestTimeoutMs && ms == static_cast<double>(static_cast<std::int32_t>(ms))) {
      return static_cast<std::int32_t>(ms);
    }
  } catch (const AutomationError&) {
  }
  return kDefaultTimeoutMs;
}

constexpr StringView kRetryQuestion = u"Tavex Pad not found please check connection.  Retry?";

}  // namespace

bool PlumetaZEVDevice::DetectDevice() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"DetectDevice"));
  p.StopAtFirstFailure();
  bool result = false;

  p.Step(10, [&] { DeviceTrace(globals_, u">DetectDevice"); });
  String find_vcp;
  p.Step(40, [&] { find_vcp = DeviceSetting(globals_, u"FINDVCP"); });

  if (p.Test(120, [&] { return m_SignCaptureForm == nullptr; })) {
    p.Step(130, [&] { DeviceTrace(globals_, u"  <DetectDevice=False FAIL SignCaptureForm Is Nothing"); });
    return false;
  }
  if (p.Test(160, [&] { return WindowOf(*this)->Scrivex1() == nullptr; })) {
    p.Step(170, [&] { DeviceTrace(globals_, u"  <DetectDevice=False FAIL Scrivex Is Nothing"); });
    return false;
  }

  // The port finder runs for the pads that need it; otherwise an earlier port stays.
  String version;
  p.Step(60, [&] { version = PadOf(*this)->PadVersionText(); });
  if (p.Test(70, [&] { return version.starts_with(u"4.4.0.") && find_vcp != u"0"; })) {
    p.Step(80, [&] { globals_.g_VcpPort = FindVCPPort(); });
  }

  p.Step(100, [&] { globals_.g_AcceptsDisplayContent = false; });
  p.Step(110, [&] {
    globals_.g_ImageFileFormat = CInt(Variant(Val(DeviceSetting(globals_, u"ImageFileFormat"))));
  });

  std::int32_t lcd_size = 0;
  p.Step(210, [&] { lcd_size = PadOf(*this)->LcdSize(); });
  p.Step(220, [&] { globals_.g_LcdXSize = Lo16BitsOfLong(lcd_size); });
  p.Step(230, [&] { globals_.g_LcdYSize = Hi16BitsOfLong(lcd_size); });
  p.Step(240, [&] { globals_.g_HasLcd = lcd_size != 0; });

  if (p.Test(250, [&] { return globals_.g_HasLcd; })) {
    p.Step(260, [&] {
      std::int32_t height = (globals_.g_LcdYSize * 8) / 100;
      WindowOf(*this)->SetAnnotationFontHeight(height);
    });
    p.Step(270, [&] {
      const auto window = WindowOf(*this);
      std::int32_t height = Min(Max(window->AnnotationFontHeight(), 12), 28);
      window->SetAnnotationFontHeight(height);
    });
  }

  if (p.Test(290, [&] { return globals_.g_VcpPort != 0; })) {
    p.Step(300, [&] { PadOf(*this)->SetTabletComPort(CInt(Variant(globals_.g_VcpPort))); });
  }

  // The second revision lets the settings name the port and the tablet type.
  if (globals_.edition.SecondRevision()) {
    String port, type;
    p.Step(310, [&] { port = DeviceSetting(globals_, u"TabletComPort2"); });
    if (p.Test(310, [&] { return !port.empty(); })) {
      p.Step(310, [&] { PadOf(*this)->SetTabletComPort(CInt(Variant(port))); });
    }
    p.Step(310, [&] { type = DeviceSetting(globals_, u"TabletType2"); });
    if (p.Test(310, [&] { return !type.empty(); })) {
      p.Step(310, [&] { PadOf(*this)->SetTabletType(CInt(Variant(type))); });
    }
  }

  p.Step(320, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed51, false); });
  p.Step(330, [&] { PadOf(*this)->SetTabletState(1); });

  bool usable = false;
  p.Step(340, [&] { usable = ReconnectIfNeeded(false); });
  if (p.Test(350, [&] { return !usable; })) {
    p.Step(360, [&] { DeviceTrace(globals_, u"  <DetectDevice=False FAIL Disconnect"); });
    return false;
  }

  p.Step(390, [&] { result = PadOf(*this)->TabletState() == 1; });
  if (p.Test(390, [&] { return !result; })) {
    p.Step(390, [&] { DeviceTrace(globals_, u"  DetectDevice FAIL TabletState=0"); });
  }

  if (p.Test(400, [&] { return result && globals_.g_HasLcd; })) {
    p.Step(410, [&] {
      std::vector<Variant> args{std::int16_t{0}};
      PadOf(*this)->CallUnnamed(pad::kUnnamed186, args);
    });
    p.Step(420, [&] { globals_.g_AcceptsDisplayContent = true; });
    if (p.Test(450, [&] { return globals_.g_LcdXSize == 240 && globals_.g_LcdYSize == 64; })) {
      p.Step(460, [&] { PadOf(*this)->SetLcdGeometry({0, 240, 64, 100, 100, 1900, 600}); });
    }
    p.Step(480, [&] { WindowOf(*this)->InitLcdBtnDims(); });
  }

  p.Step(500, [&] { DeviceTrace(globals_, u"  <DetectDevice=" + BooleanText(result)); });
  return p.Ended() ? false : result;
}

bool PlumetaZEVDevice::ReconnectIfNeeded(const bool& AskUser) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"ReconnectIfNeeded");
  bool result = true;

  p.Step(10, [&] { result = true; });
  if (p.Test(20, [&] { return m_SignCaptureForm == nullptr; })) {
    p.Step(30, [&] { result = false; });
    return result;
  }
  if (p.Test(60, [&] { return WindowOf(*this)->Scrivex1() == nullptr; })) {
    p.Step(70, [&] { result = false; });
    return result;
  }
  // A pad without an LCD counts as connected and is never asked about.
  if (p.Test(100, [&] { return !globals_.g_HasLcd; })) return result;

  // A failed read counts as not connected.
  bool connected = false;
  p.Step(150, [&] { connected = PadOf(*this)->IsPadConnected(); });
  while (!connected) {
    // Without the signer's Yes (or without asking) the pad stays as it is.
    bool retry = false;
    if (p.Test(170, [&] { return AskUser; })) {
      p.Step(190, [&] { retry = globals_.platform.boxes.AskYesNo(String(kRetryQuestion)); });
    }
    if (!retry) break;  // (220)

    p.Step(250, [&] { WindowOf(*this)->ResetAfterDisconnect(); });
    p.Step(260, [&] { WindowOf(*this)->InitLcdBtnDims(); });
    p.Step(270, [&] { PadOf(*this)->SetTabletState(0); });
    p.Step(280, [&] { PadOf(*this)->SetTabletState(1); });
    if (p.Test(290, [&] { return PadOf(*this)->IsPadConnected(); })) {
      p.Step(300, [&] { DetectDevice(); });
    }
    p.Step(320, [&] { connected = PadOf(*this)->IsPadConnected(); });
  }

  p.Step(340, [&] { result = connected; });
  return result;
}

std::int32_t PlumetaZEVDevice::FindVCPPort() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"FindVCPPort");
  std::int32_t port = 0;

  String path;
  p.Step(50, [&] { path = m_WindowsFolder + String(kFinderPath); });
  String serial_number;
  p.Step(60, [&] { serial_number = DeviceSetting(globals_, u"SERNUM"); });
  String arguments;
  p.Step(70, [&] { arguments = String(kFinderArguments); });
  if (p.Test(80, [&] { return serial_number != u"0"; })) {
    p.Step(90, [&] { arguments += kFinderSerialNumber; });
  }

  if (p.Test(130, [&] { return FileExists(globals_, path); })) {
    p.Step(140, [&] { port = ExecCmd(path, arguments, kCreateNoWindow); });
    // Only 1 to 32767 is a port.
    if (p.Test(150, [&] { return port <= 0 || port > 32767; })) {
      p.Step(170, [&] { port = 0; });
    }
  }
  return port;
}

std::int32_t PlumetaZEVDevice::ExecCmd(const String& program, const String& arguments, std::int32_t) {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"ExecCmd");
  std::int32_t result = -1;

  // The child always starts without a window; the creation flags ask for
  // nothing more on this platform.
  std::unique_ptr<ChildProcess> child;
  p.Step(50,
         [&] { child = globals_.platform.processes.Start(program, u"\"" + program + u"\"" + arguments); });
  // A program that did not start has no end to wait for and no exit code: -1.
  if (!child) return result;

  // The wait is bounded: a program that does not end in time is ended and
  // counts as no result.
  bool ended = false;
  const std::int32_t limit = WaitLimit(globals_);
  p.Step(60, [&] {
    ended = child->WaitFor(limit);
    if (!ended) {
      child->Kill();
      DeviceTrace(globals_, u"  ExecCmd FAIL Timeout=" + DecimalText(limit) + u" ms, program ended");
    }
  });
  if (ended) p.Step(70, [&] { result = child->ExitCode(); });
  p.Step(90, [&] { child.reset(); });
  return result;
}

}  // namespace plumeta
