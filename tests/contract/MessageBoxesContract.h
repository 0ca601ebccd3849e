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

// Shows a plain box, a warning and a question whose texts need escaping, as
// the program's error boxes do, and returns the question's answer.
inline bool ShowOneOfEachKind(MessageBoxes& boxes) {
  boxes.ShowPlain(u"ERROR #13 Bitmap:LoadFromByteArray:160Type mismatch");
  boxes.ShowWarning(u"PlumetaZEVDevice2018",
                    u"ERROR #53 RegistryFuncs:x:10  \"File\" not found\r\nC:\\Temp\tend");
  return boxes.AskYesNo(u"The pad is gone. Caf\u00E9?");
}

// The lines, without time stamps, that unattended boxes titled
// "PlumetaZEVDevice2018_2" leave for ShowOneOfEachKind, the question answered
// `answer` ("Yes" or "No").
inline std::vector<std::string> OneOfEachKindLines(const std::string& answer) {
  return {
      "plain title=\"PlumetaZEVDevice2018_2\" text=\"ERROR #13 "
      "Bitmap:LoadFromByteArray:160Type mismatch\"",
      "warning title=\"PlumetaZEVDevice2018\" text=\"ERROR #53 "
      "RegistryFuncs:x:10  \\\"File\\\" not found\\r\\nC:\\\\Temp\\tend\"",
      "question title=\"PlumetaZEVDevice2018_2\" text=\"The pad is gone. "
      "Caf\xC3\xA9?\" answer=" +
          answer,
  };
}

// Asks unattended boxes told to answer Yes nine questions, a plain box coming
// between the sixth and the seventh, and expects Yes three times in a row and
// then No, again and again: a question asked for ever still ends.
inline void ExpectYesThreeTimesInARowThenNo(MessageBoxes& boxes) {
  ::testing::internal::CaptureStderr();
  std::vector<bool> answers;
  for (int i = 0; i < 9; ++i) {
    answers.push_back(boxes.AskYesNo(u"Retry?"));
    if (i == 5) boxes.ShowPlain(u"a plain box between questions");
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, true, true, true, false, true}));
}

}  // namespace plumeta::contract
