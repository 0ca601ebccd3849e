#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Conversions.h"
#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "fakes/FakePadControl.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingSignatureHost.h"
#include "helpers/LogLines.h"
#include "support/Base64Funcs.h"
#include "support/GlobalVars.h"

namespace plumeta {

// A device object on fake services.
//
// - The settings live in the fake registry under the edition's key (Setting);
//   the log is on ("LogEnabled" 1) and the user is jdoe, so with the fake
//   clock's date the log file is C:/Tavex/Temp/Plumetajdoe261214.log.
// - The window hosts `pad` (the recording pad control registered as
//   "SCRIVEXLib.Scrivex"); its logical size is 2000 x 1000 and its LCD 320 x 240.
// - Every window-less pad control ("SCRIVEX.ScrivexCtrl.1" and
//   "Scrivex.SCRIVEXCTRL.1", one ProgID to the factory) is a new recording pad
//   control, kept in `window_less` in the order made; Render() is the device's
//   render instance.
// - `host` is the recording host callback object.
//
// Create() runs the creation step; Initialize() creates and initializes the
// device with `host` and then calls Mark(), which forgets what was recorded so
// far (pad calls, host calls, boxes, form records, log lines, process starts).
// A fixture made with `initialized` does both before the test runs.
class DeviceFixture : public ::testing::Test {
 protected:
  enum Start { kCreatedOnly, kInitialized };

  explicit DeviceFixture(const Edition& edition = editions::k2018_2, Start start = kCreatedOnly)
      : globals(fake.platform, edition) {
    fake.session.user = u"jdoe";
    Setting("LogEnabled", "1");
    fake.objects.Register(kPadHostedClass, [this] { return pad; });
    fake.objects.Register(kPadProgIdRender, [this] {
      auto made = std::make_shared<fakes::FakePadControl>();
      window_less.push_back(made);
      return made;
    });
    pad->SetTabletLogicalXSize(2000);
    pad->SetTabletLogicalYSize(1000);
    pad->ClearCalls();
    if (start == kInitialized) {
      EXPECT_TRUE(Initialize());
    }
  }
  explicit DeviceFixture(Start start) : DeviceFixture(editions::k2018_2, start) {}

  // The edition's settings key as the registry gets it.
  std::string SettingsKey() const { return ToUtf8(globals.edition.settings_key); }

  // Stores a setting of the edition's key as text (REG_SZ).
  void Setting(const std::string& name, const std::string& text) {
    fake.registry.SetString(kHkeyLocalMachine, SettingsKey(), name, text);
  }
  // Stores a setting of the edition's key as a REG_DWORD.
  void SettingDword(const std::string& name, std::uint32_t value) {
    fake.registry.Set(kHkeyLocalMachine, SettingsKey(), name, reg::kDword,
                      {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
  }

  // Creates a device object into `device` (the creation step runs) and returns it.
  std::shared_ptr<PlumetaZEVDevice> Create() {
    device = std::make_shared<PlumetaZEVDevice>(globals);
    return device;
  }

  // Creates the device, initializes it with `host`, then Mark(). Returns
  // what Initialize returned.
  bool Initialize() {
    Create();
    const bool result = device->Initialize(host);
    Mark();
    return result;
  }

  // Forgets everything recorded so far.
  void Mark() {
    pad->ClearCalls();
    for (const auto& control : window_less) control->ClearCalls();
    host->calls.clear();
    fake.boxes.boxes.clear();
    fake.processes.starts.clear();
    if (Form()) Form()->ClearRecords();
    log_mark = LogLines().size();
  }

  // Takes the window away from the device (as before Initialize or after Terminate).
  void WithoutWindow() { device->m_SignCaptureForm.reset(); }
  // Gives the device a window that was never loaded: it has no pad control.
  void WindowWithoutPadControl() { device->m_SignCaptureForm = std::make_shared<SignCaptureForm>(globals); }

  // The device's capture window, or null.
  std::shared_ptr<SignCaptureForm> Window() const { return device ? device->m_SignCaptureForm : nullptr; }
  // The newest form of the fake toolkit, or null.
  fakes::FakeForm* Form() const { return fake.forms.Last(); }
  // The device's render instance, or null.
  std::shared_ptr<fakes::FakePadControl> Render() const {
    return device ? std::dynamic_pointer_cast<fakes::FakePadControl>(device->m_ImageCtrl) : nullptr;
  }

  // The log file's lines (without CR LF).
  std::vector<std::string> LogLines() const {
    return testing_support::SplitLogLines(fake.files.Text(log_file));
  }

  // The source name and message of each log line since Mark(), as
  // "PlumetaZEVDevice|>Terminate" (header lines as "HEADER").
  std::vector<std::string> NewLogLines() const {
    return testing_support::SourcesAndMessages(LogLines(), log_mark);
  }

  // The messages of the device class's own log lines since Mark().
  std::vector<std::string> DeviceLog() const {
    return testing_support::MessagesOf(NewLogLines(), "PlumetaZEVDevice");
  }

  // The calls from the first one that reads `first` on (none when it is missing):
  // what a step of the device did after the window's own calls before it.
  static std::vector<std::string> CallsFrom(const std::vector<std::string>& calls, const std::string& first) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == first)
        return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end());
    }
    return {};
  }

  // The window's pad control's calls (gets left out) without those the window
  // makes on it on its own when it is shown or hidden.
  std::vector<std::string> PadCallsOfDevice() const {
    std::vector<std::string> out;
    for (const auto& call : pad->Calls()) {
      if (call.rfind("Visible=", 0) != 0) out.push_back(call);
    }
    return out;
  }

  // The bytes of a 2 x 2 BMP of 8 bits with a grey palette.
  static std::vector<std::uint8_t> TinyGreyBmp() {
    std::vector<std::uint8_t> b{'B', 'M'};
    auto u32 = [&](std::uint32_t v) {
      for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    auto u16 = [&](std::uint32_t v) {
      b.push_back(static_cast<std::uint8_t>(v));
      b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    u32(14 + 40 + 1024 + 8);  // file size
    u32(0);
    u32(14 + 40 + 1024);  // pixel offset
    u32(40);
    u32(2);  // width
    u32(2);  // height
    u16(1);
    u16(8);  // bits per pixel
    u32(0);
    u32(8);  // image size
    u32(2835);
    u32(2835);
    u32(256);  // palette entries
    u32(0);
    for (std::uint32_t i = 0; i < 256; ++i) u32(i * 0x010101u);
    for (std::uint8_t v : {10, 200, 0, 0, 90, 255, 0, 0}) b.push_back(v);
    return b;
  }

  // The fingerprint data text of TinyGreyBmp.
  String FingerprintText() { return u"FINGERPRINT|" + CStr(Base64Encode(globals, ByteArray(TinyGreyBmp()))); }

  // Loads TinyGreyBmp into the window as fingerprint data is loaded, then
  // Mark(); returns whether the window now holds a fingerprint.
  bool LoadFingerprint() {
    const String body = FingerprintText().substr(12);
    std::vector<std::uint8_t> units;
    for (char16_t c : body) {
      units.push_back(static_cast<std::uint8_t>(c & 0xFF));
      units.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    Window()->FingerprintLoad(ByteArray(units));
    Mark();
    return Window()->FingerprintIsLoaded();
  }

  // The boxes shown since Mark(), each as "warning|text", "plain|text" or "question|text".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& box : fake.boxes.boxes) {
      const char* kind = box.kind == fakes::RecordingMessageBoxes::Box::kWarning ? "warning|"
                         : box.kind == fakes::RecordingMessageBoxes::Box::kPlain ? "plain|"
                                                                                 : "question|";
      out.push_back(kind + ToUtf8(box.text));
    }
    return out;
  }

  fakes::FakePlatform fake;
  GlobalVars globals;
  std::shared_ptr<fakes::FakePadControl> pad = std::make_shared<fakes::FakePadControl>();
  std::vector<std::shared_ptr<fakes::FakePadControl>> window_less;
  std::shared_ptr<fakes::RecordingSignatureHost> host = std::make_shared<fakes::RecordingSignatureHost>();
  std::shared_ptr<PlumetaZEVDevice> device;
  // The log file the lines are read from (the default folder's file for jdoe).
  std::u16string log_file = u"C:/Tavex/Temp/Plumetajdoe261214.log";
  std::size_t log_mark = 0;
};

}  // namespace plumeta
