#pragma once

// What every way of reaching the host's callback object promises (the
// recording fake, the bus proxy, the COM proxy by slot): the ten callbacks in
// their order with their results, the host's own error numbers, a callback
// that calls its caller back, and the ends a host may come to (its object
// gone, the host gone, no answer in time), each a bounded wait with its
// number. A test file instantiates the suite with its rigs, each a type with:
//
//   SignatureHostRef Host();   the implementation under test, over a host
//                              object that records its calls (made at first use)
//   std::vector<std::string> Calls();   the calls the host object received, in
//                              order: "NewDataNotification", "DisplayClosing(False)"
//   int CalledBack();          how many calls from the host reached the caller
//
// and, before Host(), the host object's behaviour:
//
//   void Fail(const std::string& name, std::int32_t number);  that callback
//                              fails with the host's own error number
//   void CallBackDuring(const std::string& name);  inside that callback the
//                              host calls its caller, and returns once answered
//   void Disconnect();         the callback object is gone, its host still there
//   void Slow(const std::string& name);  that callback answers far later than
//                              the implementation waits
//
// and, after Host(), `void Leave();`: the host is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/SignatureHost.h"

namespace plumeta::contract {

// The numbers of a host's ends.
inline constexpr std::int32_t kHostObjectGone = -2147417848;
inline constexpr std::int32_t kHostUnavailable = 462;

// Returns the number of the error a call throws, or 0 when it throws none.
inline std::int32_t ErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

template <class Rig>
class SignatureHostContract : public ::testing::Test {
 protected:
  Rig rig;
};

TYPED_TEST_SUITE_P(SignatureHostContract);

TYPED_TEST_P(SignatureHostContract, TheTenCallbacksInTheirOrderWithTheirResults) {
  const SignatureHostRef host = this->rig.Host();
  host->DeviceErrorNotification();
  host->NewDataNotification();
  host->NextSignature();
  host->PreviousSignature();
  EXPECT_TRUE(host->NextSignatureEnabled());
  EXPECT_FALSE(host->PreviousSignatureEnabled());
  host->Reserved7();
  host->DisplayClosing(false);
  host->Reserved9();
  host->ClearCurrent();
  EXPECT_EQ(this->rig.Calls(),
            (std::vector<std::string>{"DeviceErrorNotification", "NewDataNotification", "NextSignature",
                                      "PreviousSignature", "NextSignatureEnabled", "PreviousSignatureEnabled",
                                      "Reserved7", "DisplayClosing(False)", "Reserved9", "ClearCurrent"}));
}

TYPED_TEST_P(SignatureHostContract, AHostsErrorKeepsItsNumber) {
  this->rig.Fail("ClearCurrent", 5);
  this->rig.Fail("NewDataNotification", -2147221504 + 513);
  const SignatureHostRef host = this->rig.Host();
  EXPECT_EQ(ErrorNumberOf([&] { host->ClearCurrent(); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { host->NewDataNotification(); }), -2147221504 + 513);
  // The next call goes through.
  EXPECT_EQ(ErrorNumberOf([&] { host->DisplayClosing(false); }), 0);
  EXPECT_EQ(this->rig.Calls(),
            (std::vector<std::string>{"ClearCurrent", "NewDataNotification", "DisplayClosing(False)"}));
}

TYPED_TEST_P(SignatureHostContract, ACallbackMayCallItsCallerBack) {
  this->rig.CallBackDuring("NextSignatureEnabled");
  const SignatureHostRef host = this->rig.Host();
  EXPECT_TRUE(host->NextSignatureEnabled());
  EXPECT_EQ(this->rig.CalledBack(), 1);
  host->ClearCurrent();
  EXPECT_EQ(this->rig.CalledBack(), 1);
  EXPECT_EQ(this->rig.Calls(), (std::vector<std::string>{"NextSignatureEnabled", "ClearCurrent"}));
}

TYPED_TEST_P(SignatureHostContract, ACallbackObjectThatIsGone) {
  this->rig.Disconnect();
  const SignatureHostRef host = this->rig.Host();
  EXPECT_EQ(ErrorNumberOf([&] { host->NewDataNotification(); }), kHostObjectGone);
}

TYPED_TEST_P(SignatureHostContract, AHostThatIsGoneIsUnavailable) {
  const SignatureHostRef host = this->rig.Host();
  host->ClearCurrent();
  this->rig.Leave();
  EXPECT_EQ(ErrorNumberOf([&] { host->NewDataNotification(); }), kHostUnavailable);
}

TYPED_TEST_P(SignatureHostContract, AHostThatDoesNotAnswerInTimeIsUnavailable) {
  this->rig.Slow("DisplayClosing");
  const SignatureHostRef host = this->rig.Host();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorNumberOf([&] { host->DisplayClosing(false); }), kHostUnavailable);
  // The wait ends at the limit, long before the host would answer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

REGISTER_TYPED_TEST_SUITE_P(SignatureHostContract, TheTenCallbacksInTheirOrderWithTheirResults,
                            AHostsErrorKeepsItsNumber, ACallbackMayCallItsCallerBack,
                            ACallbackObjectThatIsGone, AHostThatIsGoneIsUnavailable,
                            AHostThatDoesNotAnswerInTimeIsUnavailable);

}  // namespace plumeta::contract
