#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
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

  // Loads the window for an LCD pad and starts signing; nothing of it stays recorded.
  void LoadWindowSigningOnLcdPad() {
    globals.g_HasLcd = true;
    LoadWindow();
    pad->SetTabletState(1);
    pad->ClearCalls();
  }

  // The window's form as the fake toolkit made it.
  fakes::FakeForm* Form() const { return fake.forms.Last(); }

  // The log file's lines (without CR LF).
  std::vector<std::string> LogLines() const {
    return testing_support::SplitLogLines(fake.files.Text(u"C:\\Logs\\test.log"));
  }

  // The messages (text after the time fields) of the log lines written since LoadWindow.
  std::vector<std::string> NewLogMessages() const {
    std::size_t mark = log_mark;
    return LogMessagesSince(mark);
  }

  // From now on records in one list, in the order they happen, what the
  // window does: its log lines ("log: ..."), its pad calls without the
  // property reads ("pad: ..."), its form's writes ("form: ...") and the
  // events it raises ("event: ...").
  void StartTrace() {
    trace_.clear();
    trace_log_mark_ = LogLines().size();
    auto note = [this](const char* kind, const std::string& text) {
      for (const auto& message : LogMessagesSince(trace_log_mark_)) trace_.push_back("log: " + message);
      trace_.push_back(kind + text);
    };
    pad->on_call = [note](const std::string& call) {
      if (call.empty() || call.back() != '?') note("pad: ", call);
    };
    fake.forms.on_record = [note](const std::string& record) { note("form: ", record); };
    events->on_event = [note](const std::string& event) { note("event: ", event); };
  }
  // Returns what was traced since StartTrace or the last TakeTrace, and starts a new list.
  std::vector<std::string> TakeTrace() {
    for (const auto& message : LogMessagesSince(trace_log_mark_)) trace_.push_back("log: " + message);
    return std::exchange(trace_, {});
  }

  fakes::FakePlatform fake;
  GlobalVars globals;
  std::shared_ptr<fakes::FakePadControl> pad = std::make_shared<fakes::FakePadControl>();
  std::shared_ptr<fakes::RecordingFormEvents> events = std::make_shared<fakes::RecordingFormEvents>();
  std::shared_ptr<SignCaptureForm> window;
  std::size_t log_mark = 0;

 private:
  // The messages of the log lines from line `mark` on; `mark` moves past them.
  std::vector<std::string> LogMessagesSince(std::size_t& mark) const {
    const auto lines = LogLines();
    auto out = testing_support::MessagesFrom(lines, mark);
    mark = std::max(mark, lines.size());
    return out;
  }

  std::vector<std::string> trace_;
  std::size_t trace_log_mark_ = 0;
};

}  // namespace plumeta
