#pragma once

#include "automation/Text.h"

namespace plumeta {

// The program's message boxes. Each holds the caller until it is answered
// (an unattended adapter answers at once).
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A plain box with an OK button and no icon, titled with the application's
  // title, modal to the application.
  virtual void ShowPlain(const String& text) = 0;

  // A system-modal warning box (exclamation icon, OK button) with a title.
  virtual void ShowWarning(const String& title, const String& text) = 0;

  // A system-modal question with Yes and No buttons and the exclamation icon,
  // titled with the application's title. Returns true for Yes.
  virtual bool AskYesNo(const String& text) = 0;
};

}  // namespace plumeta
