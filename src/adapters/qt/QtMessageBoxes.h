#pragma once

#include "platform/MessageBoxes.h"

namespace plumeta::adapters {

// Message boxes on the screen through Qt; each waits for the person to answer.
// Needs a QApplication.
class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(String app_title) : app_title_(std::move(app_title)) {}

  void ShowPlain(const String& text) override;
  void ShowWarning(const String& title, const String& text) override;
  bool AskYesNo(const String& text) override;

 private:
  String app_title_;
};

}  // namespace plumeta::adapters
