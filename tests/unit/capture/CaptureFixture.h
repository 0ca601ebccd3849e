#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/SignCaptureForm.h"
#include "fakes/FakePadControl.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingFormEvents.h"
#include "helpers/LogLines.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

// A capture window on fake services: the recording pad control is what the
// window hosts, the form is a FakeForm, the log writes to C:\Logs\test.log and
// the window's events are recorded.
class CaptureFixture : public ::testing::Test {
 protected:
  explicit CaptureFixture(const Edition& edition = editions::k2018_2) : globals(fake.platform, edition) {
    fake.files.AddFolder(u"C:\\Logs");
    globals.g_Log = std::make_shared<Log>(globals);
    globals.g_Log->Init(u"C:\\Logs\\test.log");
    globals.g_Log->SetEnabled(true);
    fake.objects.Register(kPadHostedClass, [this] { return pad; });
    window = std::make_shared<SignCaptureForm>(globals);
    window->SetEvents(events);
  }

  // Loads the window and forgets what loading recorded.
  void LoadWindow() {
    window->Load();
    pad->ClearCalls();
    if (Form()) Form()->ClearRecords();
    fake.boxes.boxes.clear();
    events->events.clear();
    log_mark = LogLines().size();
  }

  // The window's form as the fake toolkit made it.
  fakes::FakeForm* Form() const { return fake.forms.Last(); }

  // The log file's lines (without CR LF).
  std::vector<std::string> LogLines() const {
    return testing_support::SplitLogLines(fake.files.Text(u"C:\\Logs\\test.log"));
  }

  // The messages (text after the time fields) of the log lines written since LoadWindow.
  std::vector<std::string> NewLogMessages() const {
    std::vector<std::string> out;
    const auto lines = LogLines();
    for (std::size_t i = log_mark; i < lines.size(); ++i) {
      // source (25 wide), ':', date and time (17), ' ', elapsed (11), ' ', delta (7), ' ', message
      const std::size_t at = 25 + 1 + 17 + 1 + 11 + 1 + 7 + 1;
      if (lines[i].size() >= at && lines[i].compare(0, 8, "========") != 0)
        out.push_back(lines[i].substr(at));
    }
    return out;
  }

  fakes::FakePlatform fake;
  GlobalVars globals;
  std::shared_ptr<fakes::FakePadControl> pad = std::make_shared<fakes::FakePadControl>();
  std::shared_ptr<fakes::RecordingFormEvents> events = std::make_shared<fakes::RecordingFormEvents>();
  std::shared_ptr<SignCaptureForm> window;
  std::size_t log_mark = 0;
};

}  // namespace plumeta
