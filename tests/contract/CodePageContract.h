#pragma once

// What every AnsiCodePage set to Windows-1252 promises. A test file
// instantiates the suite with its implementations: each is a type with a
// member `codepage`.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/AnsiCodePage.h"

namespace plumeta::contract {

template <class Impl>
class CodePageContract : public ::testing::Test {
 protected:
  Impl impl;
  AnsiCodePage& cp = impl.codepage;
};

TYPED_TEST_SUITE_P(CodePageContract);

TYPED_TEST_P(CodePageContract, ConvertsWindows1252BothWays) {
  const struct {
    std::u16string_view text;
    std::string_view bytes;
  } cases[] = {
      {u"Caf\u00E9 \u20AC 100", "Caf\xE9 \x80 100"},
      {u"", ""},
      {std::u16string_view(u"a\0b", 3), std::string_view("a\0b", 3)},
      {u"\u00FF\u00A0\u00C4", "\xFF\xA0\xC4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(this->cp.FromUnicode(c.text), c.bytes) << ToUtf8(c.text);
    EXPECT_EQ(this->cp.ToUnicode(c.bytes), c.text) << ToUtf8(c.text);
  }
}

TYPED_TEST_P(CodePageContract, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(this->cp.FromUnicode(u"\u4E2D\u6587 ok"), "?? ok");
  EXPECT_EQ(this->cp.FromUnicode(u"x\U0001F600y"), "x??y");
  EXPECT_EQ(this->cp.FromUnicode(String(1, char16_t{0xD800}) + u"z"), "?z");
  // No near look-alike stands in for a missing letter.
  EXPECT_EQ(this->cp.FromUnicode(u"\u0141\u00E9"), "?\xE9");
}

TYPED_TEST_P(CodePageContract, PrintableBytesRoundTrip) {
  std::string bytes;
  for (int b = 0x20; b < 0x100; ++b) {
    if (b < 0x80 || b >= 0xA0 || b == 0x80) bytes.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(this->cp.FromUnicode(this->cp.ToUnicode(bytes)), bytes);
}

REGISTER_TYPED_TEST_SUITE_P(CodePageContract, ConvertsWindows1252BothWays,
                            MissingCharactersBecomeQuestionMarks, PrintableBytesRoundTrip);

}  // namespace plumeta::contract
