/*
 * Tests the text helpers: wildcard matching, replacing every occurrence of a substring, and
 * converting between UTF-8 and UTF-16. Each is driven by a table of cases checked in a loop, whose
 * failure message prints the inputs in UTF-8.
 */
#include "automation/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace plumeta {
namespace {

// A star takes any run of characters, even none, and a question mark takes exactly one, with case
// ignored. An empty pattern matches only an empty name.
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
  // The last case sets many stars against a long run of a's with no c, so every placement of the
  // stars must fail before the call returns false.
  for (const auto& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << ToUtf8(c.name) << " " << ToUtf8(c.pattern);
}

// Matches are taken left to right and the scan resumes after each replacement. So "aaa" with "aa"
// gives "ba", and a replacement that contains the searched text is not searched again. An empty
// search text leaves the text unchanged, and the comparison keeps case.
TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlapsAndNeverLoops) {
  const struct {
    const char16_t* text;
    const char16_t* what;
    const char16_t* with;
    const char16_t* expected;
  } cases[] = {
      {u"$ROOT\\Tavex\\$USER\\", u"$USER", u"jdoe", u"$ROOT\\Tavex\\jdoe\\"},
      {u"a\n\r\n\rb", u"\n\r", u"\n", u"a\n\nb"},
      {u"aaa", u"aa", u"b", u"ba"},
      {u"/a/b/", u"/", u"\\", u"\\a\\b\\"},
      {u"$USER", u"$USER", u"$USER$USER", u"$USER$USER"},
      {u"abc", u"", u"x", u"abc"},
      {u"", u"a", u"b", u""},
      {u"ABC", u"b", u"x", u"ABC"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.text, c.what, c.with), String(c.expected))
        << ToUtf8(c.text) << " " << ToUtf8(c.what);
}

// Each piece at every place across the 16-unit blocks in which ASCII runs are taken: well
// formed characters of each length, and what becomes U+FFFD (unpaired surrogates one way;
// overlong, surrogate, out-of-range and cut-off sequences the other).
TEST(Utf8, BothWaysAtEveryPlaceOfABlock) {
  // both_ways marks the pieces whose UTF-16 encodes back to the same bytes. The malformed
  // sequences decode to U+FFFD, which would encode as EF BF BD rather than their original bytes.
  const struct {
    std::u16string utf16;
    std::string utf8;
    bool both_ways;
  } pieces[] = {
      {u"\u007F", "\x7F", true},
      {u"\u00E9", "\xC3\xA9", true},
      {u"\u20AC", "\xE2\x82\xAC", true},
      {u"\U0001F600", "\xF0\x9F\x98\x80", true},
      {u"\uFFFD", "\xC0\xAF", false},
      {u"\uFFFD", "\xED\xA0\x80", false},
      {u"\uFFFD", "\xF4\x90\x80\x80", false},
      {u"\uFFFD\uFFFD", "\x80\xBF", false},
      {u"\uFFFD\uFFFD", "\xE2\x82", false},
  };
  const std::u16string lone_high(1, static_cast<char16_t>(0xD800));
  const std::u16string lone_low(1, static_cast<char16_t>(0xDC00));
  // before runs from 0 to 35, so each piece starts at every offset of the first two 16-unit blocks
  // and a few into the third. after varies what follows it: nothing, one unit, or more than a
  // block.
  for (std::size_t before = 0; before < 36; ++before) {
    for (std::size_t after : {0u, 1u, 20u}) {
      const std::u16string a16(before, u'a'), z16(after, u'z');
      const std::string a8(before, 'a'), z8(after, 'z');
      for (const auto& piece : pieces) {
        EXPECT_EQ(FromUtf8(a8 + piece.utf8 + z8), a16 + piece.utf16 + z16) << before << " " << after;
        if (piece.both_ways) {
          EXPECT_EQ(ToUtf8(a16 + piece.utf16 + z16), a8 + piece.utf8 + z8) << before;
        }
      }
      // An unpaired high or low surrogate encodes as the three-byte form of U+FFFD, with its
      // neighbours kept.
      EXPECT_EQ(ToUtf8(a16 + lone_high + z16), a8 + "\xEF\xBF\xBD" + z8) << before << " " << after;
      EXPECT_EQ(ToUtf8(a16 + lone_low + z16), a8 + "\xEF\xBF\xBD" + z8) << before << " " << after;
    }
  }
}

}  // namespace
}  // namespace plumeta
