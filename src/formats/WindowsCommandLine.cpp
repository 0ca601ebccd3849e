/*
 * Splits a command line in one pass over a shared position p. The program name comes first, under
 * simpler rules. Each later argument then runs until a blank outside quotes, and each run of
 * backslashes is counted before a following quote decides what it means.
 */
#include "formats/WindowsCommandLine.h"

namespace plumeta::adapters {
namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::vector<String> SplitWindowsCommandLine(StringView line) {
  std::vector<String> args;
  std::size_t p = 0;
  const std::size_t n = line.size();
  if (n == 0) return args;

  String program;
  bool in_quotes = false;
  while (p < n && (in_quotes || !IsBlank(line[p]))) {
    if (line[p] == u'"')
      in_quotes = !in_quotes;
    else
      program.push_back(line[p]);
    ++p;
  }
  args.push_back(std::move(program));

  while (true) {
    while (p < n && IsBlank(line[p])) ++p;
    if (p >= n) break;
    String arg;
    in_quotes = false;
    while (p < n) {
      std::size_t backslashes = 0;
      while (p < n && line[p] == u'\\') {
        ++backslashes;
        ++p;
      }
      if (p < n && line[p] == u'"') {
        arg.append(backslashes / 2, u'\\');
        // For example, three backslashes and a quote give one backslash and a literal quote, while
        // two give one backslash and open or close quoting.
        if (backslashes % 2 == 1) {
          arg.push_back(u'"');
        } else if (in_quotes && p + 1 < n && line[p + 1] == u'"') {
          arg.push_back(u'"');
          ++p;
        } else {
          in_quotes = !in_quotes;
        }
        ++p;
        continue;
      }
      arg.append(backslashes, u'\\');
      if (p >= n || (!in_quotes && IsBlank(line[p]))) break;
      arg.push_back(line[p++]);
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace plumeta::adapters
