#pragma once

#include <filesystem>

#include "formats/UnattendedAnswer.h"
#include "platform/MessageBoxes.h"

namespace plumeta::adapters {

// Message boxes where no person is at a screen: each box becomes one line on
// stderr and in a log file, and returns at once. The line reads
//   <yyyy-mm-dd hh:mm:ss> <plain|warning|question> title="..." text="..."
// (a question adds " answer=Yes" or " answer=No"), with \, ", CR, LF and TAB in
// the texts written as \\, \", \r, \n and \t. Plain boxes and questions carry
// the application's title. The question answers No unless told to answer Yes,
// and then as UnattendedAnswer says.
class UnattendedMessageBoxes : public MessageBoxes {
 public:
  UnattendedMessageBoxes(String app_title, std::filesystem::path log_file, bool answer_yes);

  // Returns whether $PLUMETA_ANSWER asks the question to be answered Yes
  // ("yes", any case).
  static bool AnswerYesFromEnvironment();

  void ShowPlain(const String& text) override;
  void ShowWarning(const String& title, const String& text) override;
  bool AskYesNo(const String& text) override;

 private:
  void Record(const char* kind, const String& title, const String& text, const char* answer);

  String app_title_;
  std::filesystem::path log_file_;
  UnattendedAnswer answer_;
};

}  // namespace plumeta::adapters
