#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DeviceFixture.h"
#include "automation/Conversions.h"
#include "support/Base64Funcs.h"
#include "support/Log.h"

namespace plumeta {

// A device object whose state the test builds as Initialize leaves it,
// without running Initialize: a loaded capture window hosting `pad`, a
// recording render instance `image` and the recording `host`. The log is on,
// the user is jdoe and the image folder C:\Tavex\Temp\. Everything the set-up
// recorded is forgotten (Mark) before the test runs.
class DeviceStateFixture : public DeviceFixture {
 protected:
  explicit DeviceStateFixture(const Edition& edition = editions::k2018_2) : DeviceFixture(edition) {
    Create();
    // The log of the creation step, made here in the same place whatever that step left.
    fake.files.AddFolder(u"C:\\Tavex");
    fake.files.AddFolder(u"C:\\Tavex\\Temp");
    globals.g_Log = std::make_shared<Log>(globals);
    globals.g_Log->Init(log_file);
    globals.g_Log->SetEnabled(true);
    globals.g_UserName = u"jdoe";
    globals.g_ImagePath = u"C:\\Tavex\\Temp\\";
    window = std::make_shared<SignCaptureForm>(globals);
    window->SetEvents(device);
    window->Load();
    device->m_SignCaptureForm = window;
    device->m_ImageCtrl = fake.objects.CreateObject(kPadProgIdRender);
    image = Render();
    device->m_Host = host;
    Mark();
  }

  // The device's log lines since Mark() (not the ErrBox reports, nor other modules' lines).
  std::vector<std::string> Trace() const { return DeviceLog(); }

  // The texts of the boxes shown since Mark().
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : fake.boxes.boxes) out.push_back(ToUtf8(b.text));
    return out;
  }

  // Takes the window away from the device (as before Initialize or after Terminate).
  void WithoutWindow() { device->m_SignCaptureForm.reset(); }

  // Gives the device a window that was never loaded: it has no pad control.
  void WindowWithoutPadControl() { device->m_SignCaptureForm = std::make_shared<SignCaptureForm>(globals); }

  // Returns whether ReconnectIfNeeded finds a pad without LCD usable, as it
  // does once the pad's opening and reconnecting are built; tests of what
  // follows a reconnect skip themselves until then.
  bool ReconnectAnswers() {
    const bool has_lcd = globals.g_HasLcd;
    globals.g_HasLcd = false;
    const bool usable = device->ReconnectIfNeeded(false);
    globals.g_HasLcd = has_lcd;
    Mark();
    return usable;
  }

  // The pad control's calls (gets left out) but those the window makes on it
  // on its own (showing and hiding it).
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
  // Mark(); returns whether the window now holds a fingerprint (it does not
  // before its fingerprint members are built: tests that need one skip).
  bool LoadFingerprint() {
    const String body = FingerprintText().substr(12);
    std::vector<std::uint8_t> units;
    for (char16_t c : body) {
      units.push_back(static_cast<std::uint8_t>(c & 0xFF));
      units.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    window->FingerprintLoad(ByteArray(units));
    Mark();
    return window->FingerprintIsLoaded();
  }

  std::shared_ptr<SignCaptureForm> window;
  std::shared_ptr<fakes::FakePadControl> image;
};

}  // namespace plumeta
