/*
 * Checks that SplitWindowsCommandLine splits like the C runtime: the program name is taken up to
 * its closing quote with backslashes literal, 2n backslashes before a quote give n and toggle
 * quoting, 2n+1 give n and a literal quote, "" inside quotes gives one quote, and an unclosed
 * quote runs to the end.
 */
#include "formats/WindowsCommandLine.h"

#include <gtest/gtest.h>

namespace plumeta::adapters {
namespace {

TEST(WindowsCommandLine, SplitsAsTheCRunTimeDoes) {
  const struct {
    const char16_t* line;
    std::vector<String> args;
  } cases[] = {
      {u"\"C:\\Program Files\\Zolnar.exe\" -v 0403 -p 6001",
       {u"C:\\Program Files\\Zolnar.exe", u"-v", u"0403", u"-p", u"6001"}},
      {u"prog.exe a \"b c\" d", {u"prog.exe", u"a", u"b c", u"d"}},
      {u"\"C:\\dir\\\" x", {u"C:\\dir\\", u"x"}},  // the program name takes backslashes literally
      {u"p a\\\\b", {u"p", u"a\\\\b"}},
      {u"p a\\\"b", {u"p", u"a\"b"}},
      {u"p a\\\\\\\"b", {u"p", u"a\\\"b"}},
      {u"p \"a\\\\\\\\\" b", {u"p", u"a\\\\", u"b"}},
      {u"p \"a\"\"b\" c", {u"p", u"a\"b", u"c"}},
      {u"p \"\" x", {u"p", u"", u"x"}},
      {u"p a\"b c\"d", {u"p", u"ab cd"}},
      {u"p\t a \t ", {u"p", u"a"}},
      {u"p \"unclosed arg", {u"p", u"unclosed arg"}},
      {u"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.line), c.args) << ToUtf8(c.line);
}

}  // namespace
}  // namespace plumeta::adapters
