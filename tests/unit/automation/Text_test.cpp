#include "automation/Text.h"

#include <gtest/gtest.h>

namespace plumeta {
namespace {

TEST(Wildcard, MatchesStarsAndQuestionMarksWithoutCase) {
  const struct {
    const char16_t* name;
    const char16_t* pattern;
    bool match;
  } cases[] = {
      {u"jdoe_20261214.bmp", u"jdoe_20*.bmp", true},
      {u"JDOE_20.BMP", u"jdoe_20*.bmp", true},
      {u"jdoe_20.bmpx", u"jdoe_20*.bmp", false},
      {u"jdoe_2.bmp", u"jdoe_20*.bmp", false},
      {u"abc", u"a?c", true},
      {u"ac", u"a?c", false},
      {u"", u"*", true},
      {u"", u"", true},
      {u"x", u"", false},
      {u"a.b.c", u"*.c", true},
      {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << ToUtf8(c.name) << " " << ToUtf8(c.pattern);
}

}  // namespace
}  // namespace plumeta
