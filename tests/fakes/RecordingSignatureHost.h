#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/SignatureHost.h"

namespace plumeta::fakes {

// A host callback object that records each call in order ("NewDataNotification",
// "DisplayClosing(False)", ...), answers what the test sets, fails a call on
// request and can run the test's code inside a call (to call back into the
// device, as a real host may).
class RecordingSignatureHost : public SignatureHost {
 public:
  bool next_enabled = false;
  bool previous_enabled = false;
  Variant next_result = std::int32_t{0};
  Variant previous_result = std::int32_t{0};

  std::vector<std::string> calls;

  // Makes a callback (by the name it is recorded under, without arguments)
  // fail with an automation error of that number.
  void Fail(const std::string& name, std::int32_t number) { failures_[name] = number; }
  // Runs `action` inside the callback of that name, after it is recorded.
  void During(const std::string& name, std::function<void()> action) { actions_[name] = std::move(action); }

  void DeviceErrorNotification() override { Enter("DeviceErrorNotification"); }
  void NewDataNotification() override { Enter("NewDataNotification"); }
  Variant NextSignature() override {
    Enter("NextSignature");
    return next_result;
  }
  Variant PreviousSignature() override {
    Enter("PreviousSignature");
    return previous_result;
  }
  bool NextSignatureEnabled() override {
    Enter("NextSignatureEnabled");
    return next_enabled;
  }
  bool PreviousSignatureEnabled() override {
    Enter("PreviousSignatureEnabled");
    return previous_enabled;
  }
  void Reserved7() override { Enter("Reserved7"); }
  void DisplayClosing(bool closing) override { Enter("DisplayClosing", closing ? "(True)" : "(False)"); }
  void Reserved9() override { Enter("Reserved9"); }
  void ClearCurrent() override { Enter("ClearCurrent"); }

 private:
  void Enter(const std::string& name, const std::string& args = "") {
    calls.push_back(name + args);
    auto a = actions_.find(name);
    if (a != actions_.end()) a->second();
    auto f = failures_.find(name);
    if (f != failures_.end()) Raise(f->second);
  }
  std::map<std::string, std::int32_t> failures_;
  std::map<std::string, std::function<void()>> actions_;
};

}  // namespace plumeta::fakes
