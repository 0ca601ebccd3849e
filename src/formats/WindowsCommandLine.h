#pragma once

#include <vector>

#include "automation/Text.h"

namespace plumeta::adapters {

// Splits a whole Windows command line into the arguments a C program's main()
// receives from the Microsoft C run-time: the program name ends at the first
// blank outside double quotes (quotes dropped, backslashes literal); in every
// later argument 2n backslashes before a quote give n backslashes and the
// quote opens or closes quoting, 2n+1 give n backslashes and a literal quote,
// other backslashes are literal, and "" inside quotes is a literal quote.
std::vector<String> SplitWindowsCommandLine(StringView command_line);

}  // namespace plumeta::adapters
