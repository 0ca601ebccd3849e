// The code page suite against the fake and the iconv code page, and the iconv
// code page's own cases.
#include "contract/CodePageContract.h"

#include "TempRoot.h"
#include "adapters/posix/IconvCodePage.h"
#include "fakes/FakeServices.h"

namespace plumeta::contract {
namespace {

// Wraps each implementation in a member named codepage, which is the shape the typed contract
// suite reaches into.
struct FakeCodePageImpl {
  fakes::FakeCodePage codepage;
};
struct IconvImpl {
  adapters::IconvCodePage codepage;
};

using Implementations = ::testing::Types<FakeCodePageImpl, IconvImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, CodePageContract, Implementations);

}  // namespace
}  // namespace plumeta::contract

namespace plumeta {
namespace {

TEST(IconvCodePage, TheEnvironmentChoosesTheCodePage) {
  {
    // With the variable set, FromEnvironment uses the code page it names, so U+0141 becomes a
    // single byte instead of '?'.
    testing_support::ScopedEnv env("PLUMETA_CODEPAGE", "1250");
    EXPECT_EQ(adapters::IconvCodePage::FromEnvironment()->FromUnicode(u"\u0141\u00E9"), "\xA3\xE9");
  }
  {
    // nullptr unsets the variable; the default code page has no byte for U+0141 and writes '?' for
    // it.
    testing_support::ScopedEnv env("PLUMETA_CODEPAGE", nullptr);
    EXPECT_EQ(adapters::IconvCodePage::FromEnvironment()->FromUnicode(u"\u0141\u00E9"), "?\xE9");
  }
  {
    // An unknown name only prints a warning naming the variable and its value to stderr, and
    // FromEnvironment still returns a working code page.
    testing_support::ScopedEnv env("PLUMETA_CODEPAGE", "no-such-page");
    ::testing::internal::CaptureStderr();
    auto cp = adapters::IconvCodePage::FromEnvironment();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("PLUMETA_CODEPAGE=no-such-page"),
              std::string::npos);
    EXPECT_EQ(cp->FromUnicode(u"\u20AC"), "\x80");
  }
  // Built directly, an unknown code page name throws instead of warning.
  EXPECT_THROW(adapters::IconvCodePage("no-such-page"), std::runtime_error);
}

// Bytes with no character in the code page map to the code point of the same number, so 0x81 reads
// as U+0081.
TEST(IconvCodePage, BytesTheCodePageLeavesUndefinedKeepTheirNumber) {
  adapters::IconvCodePage cp;
  EXPECT_EQ(cp.ToUnicode("a\x81"
                         "b\x8D"),
            String(u"a\u0081b\u008D"));
}

}  // namespace
}  // namespace plumeta
