#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeviceFixture.h"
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

  std::shared_ptr<SignCaptureForm> window;
  std::shared_ptr<fakes::FakePadControl> image;
};

}  // namespace plumeta
