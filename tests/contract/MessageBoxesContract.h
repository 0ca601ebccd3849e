#pragma once

// What every message box service that answers by itself promises (the
// recording fake and the unattended boxes). A test file instantiates the
// suite with its implementations: each is a type with a member `boxes` whose
// question answers No.
#include <gtest/gtest.h>

#include "platform/MessageBoxes.h"

namespace plumeta::contract {

template <class Impl>
class MessageBoxesContract : public ::testing::Test {
 protected:
  Impl impl;
};

TYPED_TEST_SUITE_P(MessageBoxesContract);

TYPED_TEST_P(MessageBoxesContract, BoxesReturnAndTheQuestionAnswersNo) {
  ::testing::internal::CaptureStderr();
  this->impl.boxes.ShowPlain(u"plain");
  this->impl.boxes.ShowWarning(u"Title", u"warning");
  EXPECT_FALSE(this->impl.boxes.AskYesNo(u"Retry?"));
  ::testing::internal::GetCapturedStderr();
}

REGISTER_TYPED_TEST_SUITE_P(MessageBoxesContract, BoxesReturnAndTheQuestionAnswersNo);

}  // namespace plumeta::contract
