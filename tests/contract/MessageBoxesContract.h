#pragma once

// What every message box service that answers by itself promises (the
// recording fake and the unattended boxes). A test file instantiates the
// suite with its implementations: each is a type with a member `boxes` whose
// question answers No.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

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

// Returns the lines that unattended boxes leave (in their log and on standard
// error) without their leading time stamps, which must be well formed.
inline std::vector<std::string> WithoutStamps(const std::string& text) {
  std::vector<std::string> lines;
  const std::regex stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ");
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    lines.push_back(line.size() > 20 ? line.substr(20) : line);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

}  // namespace plumeta::contract
