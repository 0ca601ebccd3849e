#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/SignatureHost.h"

namespace plumeta::fakes {

// A host callback object that records each call in order ("NewDataNotification",
// "DisplayClosing(False)", ...: the row's name of PLUMETA_SIGNATURE_HOST, with
// its arguments in brackets when it has any), answers what the test sets,
// fails a call on request and can run the test's code inside a call (to call
// back into the device, as a real host may).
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

  // Every member: records the call, runs the test's action, fails when asked,
  // then answers with what the test set (Answer).
#define PLUMETA_RECORDING_HOST_MEMBER(slot, dispid, Kind, Name, Cpp, Result, ...)                   \
  PLUMETA_MT_RESULT(Result)                                                                         \
  Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) override {          \
    Enter(#Name, {PLUMETA_MT_FOR_EACH(PLUMETA_RECORDING_HOST_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)}); \
    return Answer<PLUMETA_MT_RESULT(Result)>(#Name);                                                \
  }
#define PLUMETA_RECORDING_HOST_ARG(T, n, P) Format(n)
  PLUMETA_SIGNATURE_HOST(PLUMETA_RECORDING_HOST_MEMBER)
#undef PLUMETA_RECORDING_HOST_MEMBER
#undef PLUMETA_RECORDING_HOST_ARG

 private:
  static std::string Format(bool b) { return b ? "True" : "False"; }

  void Enter(const std::string& name, const std::vector<std::string>& args) {
    std::string call = name;
    for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "," : "(") + args[i];
    if (!args.empty()) call += ")";
    calls.push_back(call);
    auto a = actions_.find(name);
    if (a != actions_.end()) a->second();
    auto f = failures_.find(name);
    if (f != failures_.end()) Raise(f->second);
  }
  // What a member with a result answers: the test's value for it.
  template <class R>
  R Answer(const std::string& name) const {
    if constexpr (std::is_same_v<R, bool>) {
      return name == "NextSignatureEnabled" ? next_enabled : previous_enabled;
    } else if constexpr (std::is_same_v<R, Variant>) {
      return name == "NextSignature" ? next_result : previous_result;
    }
  }

  std::map<std::string, std::int32_t> failures_;
  std::map<std::string, std::function<void()>> actions_;
};

}  // namespace plumeta::fakes
