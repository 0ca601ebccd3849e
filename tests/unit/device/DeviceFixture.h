#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "fakes/FakePadControl.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingSignatureHost.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

// A device object on fake services, its state built directly: a loaded
// capture window hosting the recording pad control `pad`, the recording
// render instance `image`, the recording host, and a log at C:\Logs\test.log.
// Everything the set-up recorded is forgotten before the test runs.
class DeviceFixture : public ::testing::Test {
 protected:
  explicit DeviceFixture(const Edition& edition = editions::k2018_2) : globals(fake.platform, edition) {
    fake.files.AddFolder(u"C:\\Logs");
    fake.objects.Register(kPadHostedClass, [this] { return pad; });
    device = std::make_shared<PlumetaZEVDevice>(globals);
    // After the creation step, which starts a log of its own.
    globals.g_Log = std::make_shared<Log>(globals);
    globals.g_Log->Init(u"C:\\Logs\\test.log");
    globals.g_Log->SetEnabled(true);
    globals.g_UserName = u"jdoe";
    globals.g_ImagePath = u"C:\\Tavex\\Temp\\";
    window = std::make_shared<SignCaptureForm>(globals);
    window->SetEvents(device);
    window->Load();
    device->m_SignCaptureForm = window;
    device->m_ImageCtrl = image;
    device->m_Host = host;
    Forget();
  }

  // Forgets the calls, records, boxes and log lines made so far.
  void Forget() {
    pad->ClearCalls();
    image->ClearCalls();
    host->calls.clear();
    if (Form()) Form()->ClearRecords();
    fake.boxes.boxes.clear();
    log_mark = LogLines().size();
  }

  // The window's form as the fake toolkit made it.
  fakes::FakeForm* Form() const { return fake.forms.Last(); }

  // The log file's lines (without CR LF).
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = fake.files.Text(u"C:\\Logs\\test.log");
    std::size_t start = 0;
    while (start < text.size()) {
      const auto end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return lines;
  }

  // The messages (text after the source and time fields) of the log lines
  // written since the last Forget; ErrBox lines included.
  std::vector<std::string> NewLogMessages() const {
    std::vector<std::string> out;
    const auto lines = LogLines();
    for (std::size_t i = log_mark; i < lines.size(); ++i) {
      const std::size_t at = 25 + 1 + 17 + 1 + 11 + 1 + 7 + 1;
      if (lines[i].size() >= at && lines[i].compare(0, 8, "========") != 0)
        out.push_back(lines[i].substr(at));
    }
    return out;
  }

  // The same without the error reports that ErrBox logs.
  std::vector<std::string> NewTraceLines() const {
    std::vector<std::string> out;
    for (auto& line : NewLogMessages()) {
      if (line.rfind("ERROR #", 0) != 0) out.push_back(line);
    }
    return out;
  }

  // The texts of the boxes shown since the last Forget.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : fake.boxes.boxes) out.push_back(ToUtf8(b.text));
    return out;
  }

  // Takes the window away from the device (as before Initialize or after Terminate).
  void WithoutWindow() { device->m_SignCaptureForm.reset(); }

  // Returns whether ReconnectIfNeeded finds a pad without LCD usable, as it
  // does once the pad's opening and reconnecting are built; tests of what
  // follows a reconnect skip themselves until then.
  bool ReconnectAnswers() {
    const bool has_lcd = globals.g_HasLcd;
    globals.g_HasLcd = false;
    const bool usable = device->ReconnectIfNeeded(false);
    globals.g_HasLcd = has_lcd;
    Forget();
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

  fakes::FakePlatform fake;
  GlobalVars globals;
  std::shared_ptr<fakes::FakePadControl> pad = std::make_shared<fakes::FakePadControl>();
  std::shared_ptr<fakes::FakePadControl> image = std::make_shared<fakes::FakePadControl>();
  std::shared_ptr<fakes::RecordingSignatureHost> host = std::make_shared<fakes::RecordingSignatureHost>();
  std::shared_ptr<PlumetaZEVDevice> device;
  std::shared_ptr<SignCaptureForm> window;
  std::size_t log_mark = 0;
};

}  // namespace plumeta
