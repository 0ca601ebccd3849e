/*
 * The automation conversions are tested from case tables: each case feeds a Variant or a text to
 * one conversion and expects either a value or the error number that ErrorOf catches from the
 * thrown AutomationError, where 0 means none was thrown. The cases pin down half-to-even rounding,
 * range overflow as error 6, which texts are accepted, and the texts produced for values.
 */
#include "automation/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/AutomationError.h"
#include "helpers/ErrorOf.h"

namespace plumeta {
namespace {

using testing_support::ErrorOf;

// 32767.5 rounds to the even 32768, which does not fit in 16 bits, so it gives 6. -32768.5 rounds
// to -32768, which fits. Texts are trimmed and "12.5" rounds to 12. True gives -1, Empty gives 0,
// and NaN gives 6.
TEST(Conversions, ToIntegerRoundsHalfToEvenAndOverflows) {
  struct Case {
    Variant in;
    std::int32_t want;  // the value, when err is 0
    std::int32_t err;
  };
  const Case cases[] = {
      {2.5, 2, 0},
      {3.5, 4, 0},
      {-2.5, -2, 0},
      {-3.5, -4, 0},
      {2.4999, 2, 0},
      {0.5, 0, 0},
      {1.5, 2, 0},
      {32767.4, 32767, 0},
      {32767.5, 0, 6},
      {-32768.5, -32768, 0},
      {-32769.0, 0, 6},
      {String(u" 12 "), 12, 0},
      {String(u"12.5"), 12, 0},
      {String(u"x12"), 0, 13},
      {String(u""), 0, 13},
      {true, -1, 0},
      {Empty{}, 0, 0},
      {String(u"&H7FFF"), 32767, 0},
      {std::nan(""), 0, 6},
      {ObjectRef(), 0, 13},
  };
  for (const auto& c : cases) {
    std::int16_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = CInt(c.in); }), c.err) << TypeName(c.in).size();
    // The value is compared only when no error is expected, since got stays 0 after a throw.
    if (c.err == 0) {
      EXPECT_EQ(got, c.want);
    }
  }
}

// 2147483647.5 rounds up out of range and gives 6. -2147483648.5 rounds to the even INT32_MIN and
// fits. "4294967295" overflows, and the text "True" converts to -1.
TEST(Conversions, ToLongRoundsHalfToEvenAndOverflows) {
  struct Case {
    Variant in;
    std::int32_t want;
    std::int32_t err;
  };
  const Case cases[] = {
      {2147483647.0, 2147483647, 0}, {2147483647.5, 0, 6},          {-2147483648.0, INT32_MIN, 0},
      {-2147483648.5, INT32_MIN, 0}, {-2147483649.0, 0, 6},         {String(u"-1"), -1, 0},
      {String(u"1e3"), 1000, 0},     {String(u"4294967295"), 0, 6}, {std::int16_t{-7}, -7, 0},
      {String(u"True"), -1, 0},      {String(u"abc"), 0, 13},
  };
  for (const auto& c : cases) {
    std::int32_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = CLng(c.in); }), c.err);
    if (c.err == 0) {
      EXPECT_EQ(got, c.want);
    }
  }
}

// Every character must belong to the number; only surrounding spaces are allowed. A trailing x, a
// comma, a lone sign, a bare exponent, an empty text or "½" gives 13, while "+3" and "&HFF" are
// accepted.
TEST(Conversions, TextToNumberReadsWholeTextsOnly) {
  struct Case {
    const char16_t* text;
    double want;
    bool ok;
  };
  const Case cases[] = {{u"1.5", 1.5, true}, {u"  -2 ", -2, true}, {u".5", 0.5, true},
                        {u"1e2", 100, true}, {u"1,5", 0, false},   {u"1.5x", 0, false},
                        {u"-", 0, false},    {u"", 0, false},      {u"&HFF", 255, true},
                        {u"+3", 3, true},    {u"1e", 0, false},    {u"\u00BD", 0, false}};
  for (const auto& c : cases) {
    double got = 0;
    const auto e = ErrorOf([&] { got = TextToNumber(c.text); });
    EXPECT_EQ(e, c.ok ? 0 : 13) << ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(got, c.want) << ToUtf8(c.text);
    }
  }
}

// Val is called outside ErrorOf, so any of these texts throwing fails the test. It skips blanks
// even between digits ("  1 2 3" gives 123) and stops at the first character that cannot continue
// the number ("1,5" gives 1, "1e" gives 1, "--1" gives 0).
TEST(Conversions, ValReadsTheLeadingNumber) {
  struct Case {
    const char16_t* text;
    double want;
  };
  const Case cases[] = {{u"12abc", 12}, {u"  1 2 3", 123},  {u"3.25 cm", 3.25}, {u"abc", 0},
                        {u"", 0},       {u"-4.5", -4.5},    {u"1e3x", 1000},    {u"1,5", 1},
                        {u".5", 0.5},   {u"&H10", 16},      {u"\t7\n", 7},      {u"1e", 1},
                        {u"--1", 0},    {u"0.0001", 0.0001}};
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.want) << ToUtf8(c.text);
}

// Singles print at most 7 significant digits (3.14159274f gives "3.141593") and Doubles at most 15
// (1/3 gives "0.333333333333333"). 1e20f prints as "1E+20", and Empty gives the empty text.
TEST(Conversions, TextsOfValues) {
  struct Case {
    Variant in;
    const char16_t* want;
  };
  const Case cases[] = {{true, u"True"},
                        {false, u"False"},
                        {std::int16_t{-12}, u"-12"},
                        {std::int32_t{2147483647}, u"2147483647"},
                        {1.1f, u"1.1"},
                        {0.5f, u"0.5"},
                        {1234567.0f, u"1234567"},
                        {3.14159274f, u"3.141593"},
                        {1e20f, u"1E+20"},
                        {1.1, u"1.1"},
                        {1.0 / 3.0, u"0.333333333333333"},
                        {Empty{}, u""},
                        {String(u"x"), u"x"}};
  for (const auto& c : cases) EXPECT_EQ(CStr(c.in), c.want);
}

// "true" and "FALSE" match whatever their case, a numeric text counts as True when it is not zero,
// and "yes" gives 13. 1e300 is beyond Single range and gives 6, and -0.5 rounds to the even 0.
TEST(Conversions, BooleansAndSingles) {
  EXPECT_TRUE(CBool(String(u"true")));
  EXPECT_FALSE(CBool(String(u"FALSE")));
  EXPECT_TRUE(CBool(String(u"2")));
  EXPECT_FALSE(CBool(std::int32_t{0}));
  EXPECT_EQ(ErrorOf([] { CBool(String(u"yes")); }), 13);
  EXPECT_EQ(CSng(1.1), 1.1f);
  EXPECT_EQ(ErrorOf([] { CSng(1e300); }), 6);
  EXPECT_EQ(RoundHalfEven(-0.5), 0.0);
}

}  // namespace
}  // namespace plumeta
