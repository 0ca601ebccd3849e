#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "capture/SignCaptureFormEvents.h"

namespace plumeta::fakes {

// Handles the capture window's nine events by recording their names in order;
// the test may run its own code inside any of them (to unload the window, say).
class RecordingFormEvents : public SignCaptureFormEvents {
 public:
  std::vector<std::string> events;
  // Told of every event as it is recorded, before its action runs, when set.
  std::function<void(const std::string&)> on_event;

  // Runs `action` inside the event of that name, after it is recorded.
  void During(const std::string& name, std::function<void()> action) { actions_[name] = std::move(action); }

  void NextClicked() override { Raised("NextClicked"); }
  void UpdateSignCaptureFormState() override { Raised("UpdateSignCaptureFormState"); }
  void PreviousClicked() override { Raised("PreviousClicked"); }
  void AcceptClicked() override { Raised("AcceptClicked"); }
  void ClearClicked() override { Raised("ClearClicked"); }
  void UserClosingDisplay() override { Raised("UserClosingDisplay"); }
  void ErrorNotification() override { Raised("ErrorNotification"); }
  void NewDataNotification() override { Raised("NewDataNotification"); }
  void RetriggerNewData() override { Raised("RetriggerNewData"); }

 private:
  void Raised(const std::string& name) {
    events.push_back(name);
    if (on_event) on_event(name);
    auto a = actions_.find(name);
    if (a != actions_.end()) a->second();
  }
  std::map<std::string, std::function<void()>> actions_;
};

}  // namespace plumeta::fakes
