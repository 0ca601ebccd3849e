#pragma once

#include <string>
#include <string_view>

#include "automation/Text.h"

namespace plumeta {

// The ANSI code page through which the log, the registry and the INI file are read and written.
class AnsiCodePage {
 public:
  virtual ~AnsiCodePage() = default;

  // Returns the bytes of a text; characters the code page lacks become "?".
  virtual std::string FromUnicode(StringView text) = 0;

  // Returns the text of bytes in the code page.
  virtual String ToUnicode(std::string_view bytes) = 0;
};

}  // namespace plumeta
