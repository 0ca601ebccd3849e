#pragma once

#include <memory>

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

// Returns whether nobody can answer a box: %PLUMETA_UNATTENDED% is "1", or the
// process's window station is not the interactive one (a service).
bool IsUnattendedSession();

// Returns the path of the unattended boxes' log: messagebox.log in
// %PLUMETA_ROOT%, or else in %LOCALAPPDATA%\Plumeta.
String UnattendedLogPath();

// Returns the message boxes for this session: when nobody can answer, the
// unattended boxes of every platform (support/UnattendedMessageBoxes) on the
// Windows file system and clock, logging to UnattendedLogPath() and answering
// the question Yes when %PLUMETA_ANSWER% is "yes" (any case); else the Windows
// boxes.
std::unique_ptr<MessageBoxes> MakeWin32MessageBoxes(const String& app_title);

}  // namespace plumeta::adapters
