#pragma once

#include <string>
#include <string_view>

#include "automation/Text.h"
#include "platform/Clock.h"

namespace plumeta::adapters {

// Returns the line (with its line end) that a message box leaves where nobody
// answers it, the same on every platform:
//   <yyyy-mm-dd hh:mm:ss> <kind> title="..." text="..."
// and " answer=<answer>" before the line end when `answer` is not empty. The
// texts are UTF-8 with \, ", CR, LF and TAB written as \\, \", \r, \n and \t.
std::string MessageBoxLine(const DateTime& local, std::string_view kind, StringView title, StringView text,
                           std::string_view answer);

}  // namespace plumeta::adapters
