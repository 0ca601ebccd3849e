#pragma once

#include <filesystem>

#include "platform/MessageBoxes.h"

namespace plumeta::adapters {

// Message boxes where no person is at a screen: each box becomes one line on
// stderr and in a log file, and returns at once. The line reads
//   <yyyy-mm-dd hh:mm:ss> <plain|warning|question> title="..." text="..."
// (a question adds " answer=Yes" or " answer=No"), with \, ", CR, LF and TAB in
// the texts written as \\, \", \r, \n and \t. Plain boxes and questions carry
// the application's title. The question answers No unless told to answer Yes;
// then it answers Yes at most kMaxYesInARow times in a row and No the next
// time, so that a question asked again and again (a pad that stays away) ends.
class UnattendedMessageBoxes : public MessageBoxes {
 public:
  // How many questions in a row are answered Yes before one is answered No.
  static constexpr int kMaxYesInARow = 3;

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
  bool answer_yes_;
  int yes_in_a_row_ = 0;
};

}  // namespace plumeta::adapters
