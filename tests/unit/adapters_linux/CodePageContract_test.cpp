// One suite for every AnsiCodePage: the fake and the iconv code page.
#include <gtest/gtest.h>

#include "TempRoot.h"
#include "adapters/linux/IconvCodePage.h"
#include "fakes/FakeServices.h"

namespace plumeta {
namespace {

struct FakeCodePageImpl {
  fakes::FakeCodePage codepage;
};
struct IconvImpl {
  adapters::IconvCodePage codepage;
};

template <class Impl>
class CodePageContract : public ::testing::Test {
 protected:
  Impl impl;
  AnsiCodePage& cp = impl.codepage;
};

using Implementations = ::testing::Types<FakeCodePageImpl, IconvImpl>;
TYPED_TEST_SUITE(CodePageContract, Implementations);

TYPED_TEST(CodePageContract, ConvertsWindows1252BothWays) {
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

TYPED_TEST(CodePageContract, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(this->cp.FromUnicode(u"\u4E2D\u6587 ok"), "?? ok");
  EXPECT_EQ(this->cp.FromUnicode(u"x\U0001F600y"), "x??y");
  EXPECT_EQ(this->cp.FromUnicode(String(1, char16_t{0xD800}) + u"z"), "?z");
}

TYPED_TEST(CodePageContract, PrintableBytesRoundTrip) {
  std::string bytes;
  for (int b = 0x20; b < 0x100; ++b) {
    if (b < 0x80 || b >= 0xA0 || b == 0x80) bytes.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(this->cp.FromUnicode(this->cp.ToUnicode(bytes)), bytes);
}

TEST(IconvCodePage, TheEnvironmentChoosesTheCodePage) {
  {
    testing_support::ScopedEnv env("PLUMETA_CODEPAGE", "1250");
    EXPECT_EQ(adapters::IconvCodePage::FromEnvironment()->FromUnicode(u"\u0141\u00E9"), "\xA3\xE9");
  }
  {
    testing_support::ScopedEnv env("PLUMETA_CODEPAGE", nullptr);
    EXPECT_EQ(adapters::IconvCodePage::FromEnvironment()->FromUnicode(u"\u0141\u00E9"), "?\xE9");
  }
  {
    testing_support::ScopedEnv env("PLUMETA_CODEPAGE", "no-such-page");
    ::testing::internal::CaptureStderr();
    auto cp = adapters::IconvCodePage::FromEnvironment();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("PLUMETA_CODEPAGE=no-such-page"),
              std::string::npos);
    EXPECT_EQ(cp->FromUnicode(u"\u20AC"), "\x80");
  }
  EXPECT_THROW(adapters::IconvCodePage("no-such-page"), std::runtime_error);
}

TEST(IconvCodePage, BytesTheCodePageLeavesUndefinedKeepTheirNumber) {
  adapters::IconvCodePage cp;
  EXPECT_EQ(cp.ToUnicode("a\x81"
                         "b\x8D"),
            String(u"a\u0081b\u008D"));
}

}  // namespace
}  // namespace plumeta
