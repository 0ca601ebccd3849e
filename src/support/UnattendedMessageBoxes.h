#pragma once

#include <ostream>

#include "automation/Text.h"
#include "formats/UnattendedAnswer.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"

namespace plumeta {

// Message boxes where nobody is at the screen to answer them, the same on
// every platform: each box writes one line (formats/MessageBoxLine: the local
// time, the kind, the title, the text and a question's answer) to standard
// error and appends it to a log file, and returns at once. Plain boxes and
// questions carry the application's title. The question answers No unless
// told to answer Yes, and then as UnattendedAnswer says.
//
// The log's missing folders are made. A log that cannot be written leaves the
// line on standard error alone: a box never fails.
class UnattendedMessageBoxes : public MessageBoxes {
 public:
  // `log_file` is a path of `files`; `clock` gives the lines' time and
  // `standard_error` takes each line as well. `files`, `clock` and
  // `standard_error` must outlive the boxes.
  UnattendedMessageBoxes(String app_title, FileSystem& files, String log_file, Clock& clock,
                         std::ostream& standard_error, bool answer_yes);

  void ShowPlain(const String& text) override;
  void ShowWarning(const String& title, const String& text) override;
  bool AskYesNo(const String& text) override;

 private:
  void Record(const char* kind, const String& title, const String& text, const char* answer);
  void AppendToLog(const std::string& line);

  String app_title_;
  FileSystem& files_;
  String log_file_;
  Clock& clock_;
  std::ostream& standard_error_;
  adapters::UnattendedAnswer answer_;
};

}  // namespace plumeta
