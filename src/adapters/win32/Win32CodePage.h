#pragma once

#include "platform/AnsiCodePage.h"

namespace plumeta::adapters {

// Text through a Windows code page: by default the process's ANSI code page
// (CP_ACP). Characters the code page lacks become "?", never a look-alike.
class Win32CodePage : public AnsiCodePage {
 public:
  // `code_page` is a Windows code page number; 0 is the ANSI code page.
  explicit Win32CodePage(unsigned code_page = 0) : code_page_(code_page) {}

  std::string FromUnicode(StringView text) override;
  String ToUnicode(std::string_view bytes) override;

 private:
  unsigned code_page_;
};

}  // namespace plumeta::adapters
