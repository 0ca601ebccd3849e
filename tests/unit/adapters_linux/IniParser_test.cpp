/*
 * Checks IniParser::Lookup against a table of INI texts. Each case gives a section and key and the
 * expected value, or nullptr when the lookup must find nothing. Blanks around names and values are
 * trimmed and matched quotes are removed, and the "a" and "K" case shows that section and key
 * names match without regard to case. Only the first key and the first section of a name count,
 * and lines before any section, comment lines and lines without "=" are skipped.
 */
#include "formats/IniParser.h"

#include <gtest/gtest.h>

namespace plumeta::adapters {
namespace {

TEST(IniParser, ReadsLikeTheProfileFunctions) {
  const struct {
    const char* why;
    const char* text;
    const char* section;
    const char* key;
    // For a nullptr case, the failure message prints any value found so the wrong match shows.
    const char* expected;  // nullptr: not found
  } cases[] = {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"blanks trimmed", "  [ A ]  \r\n  k  =  v w  \r\n", "a", "K", "v w"},
      {"quotes removed", "[A]\nk=\"  q  \"\n", "A", "k", "  q  "},
      {"single quotes removed", "[A]\nk='q'\n", "A", "k", "q"},
      {"unmatched quote kept", "[A]\nk=\"q\n", "A", "k", "\"q"},
      {"= in the value", "[A]\nk=b=c\n", "A", "k", "b=c"},
      {"empty value", "[A]\nk=\n", "A", "k", ""},
      {"first key wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first section counts", "[A]\nx=1\n[B]\n[A]\nk=2\n", "A", "k", nullptr},
      {"other section skipped", "[B]\nk=1\n[A]\nk=2\n", "A", "k", "2"},
      {"keys before a section", "k=0\n[A]\n", "A", "k", nullptr},
      {"comment line", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
      {"line without =", "[A]\nk\nk=3\n", "A", "k", "3"},
      {"CR line ends", "[A]\rk=4\r", "A", "k", "4"},
      {"UTF-8 mark", "\xEF\xBB\xBF[A]\nk=5\n", "A", "k", "5"},
      {"unclosed section", "[A\nk=6\n", "A", "k", "6"},
      {"missing key", "[A]\nj=1\n", "A", "k", nullptr},
      {"empty text", "", "A", "k", nullptr},
  };
  for (const auto& c : cases) {
    // Lookup returns an optional that is empty when the key is absent.
    const auto got = IniParser::Lookup(c.text, c.section, c.key);
    if (c.expected) {
      ASSERT_TRUE(got) << c.why;
      EXPECT_EQ(*got, c.expected) << c.why;
    } else {
      EXPECT_FALSE(got) << c.why << ": " << got.value_or("");
    }
  }
}

}  // namespace
}  // namespace plumeta::adapters
