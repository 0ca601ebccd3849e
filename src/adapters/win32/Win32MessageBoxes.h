#pragma once

#include <memory>

#include "formats/UnattendedAnswer.h"
#include "platform/MessageBoxes.h"

namespace plumeta::adapters {

// The Windows message boxes: the plain box (OK, no icon, the application's
// title, modal to the application's windows), the system-modal warning box
// and the system-modal Yes/No question with the exclamation icon. A box that
// cannot be shown returns at once; the question then answers No.
class Win32MessageBoxes : public MessageBoxes {
 public:
  explicit Win32MessageBoxes(String app_title) : app_title_(std::move(app_title)) {}

  void ShowPlain(const String& text) override;
  void ShowWarning(const String& title, const String& text) override;
  bool AskYesNo(const String& text) override;

 private:
  String app_title_;
};

// Message boxes where nobody answers them: each box writes one line (the same
// line as on Linux, see MessageBoxLine) to standard error and appends it to a
// log file, and returns at once; the question answers No unless told to
// answer Yes, and then as UnattendedAnswer says.
class Win32UnattendedMessageBoxes : public MessageBoxes {
 public:
  Win32UnattendedMessageBoxes(String app_title, String log_file, bool answer_yes)
      : app_title_(std::move(app_title)), log_file_(std::move(log_file)), answer_(answer_yes) {}

  void ShowPlain(const String& text) override;
  void ShowWarning(const String& title, const String& text) override;
  bool AskYesNo(const String& text) override;

 private:
  void Record(const char* kind, const String& title, const String& text, const char* answer);

  String app_title_;
  String log_file_;
  UnattendedAnswer answer_;
};

// Returns whether nobody can answer a box: %PLUMETA_UNATTENDED% is "1", or the
// process's window station is not the interactive one (a service).
bool IsUnattendedSession();

// Returns the path of the unattended boxes' log: messagebox.log in
// %PLUMETA_ROOT%, or else in %LOCALAPPDATA%\Plumeta.
String UnattendedLogPath();

// Returns the message boxes for this session: unattended boxes (answering the
// question Yes when %PLUMETA_ANSWER% is "yes", any case) when nobody can
// answer, else the Windows boxes.
std::unique_ptr<MessageBoxes> MakeWin32MessageBoxes(const String& app_title);

}  // namespace plumeta::adapters
