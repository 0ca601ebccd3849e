// The code page suite against the process's ANSI code page (Windows-1252 on
// the test machine), and other Windows code pages.
#include "contract/CodePageContract.h"

#include <windows.h>

#include "adapters/win32/Win32CodePage.h"

namespace plumeta::contract {
namespace {

struct Win32CodePageImpl {
  Win32CodePageImpl() {
    EXPECT_EQ(::GetACP(), 1252u) << "the suite expects Windows-1252 as the ANSI code page";
  }
  adapters::Win32CodePage codepage;
};

using Implementations = ::testing::Types<Win32CodePageImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, CodePageContract, Implementations);

TEST(Win32CodePage, OtherCodePagesByNumber) {
  EXPECT_EQ(adapters::Win32CodePage(1250).FromUnicode(u"\u0141\u00E9"), "\xA3\xE9");
  EXPECT_EQ(adapters::Win32CodePage(1250).ToUnicode("\xA3"), u"\u0141");
  // UTF-8 takes no substitute character: a lone surrogate still converts.
  EXPECT_EQ(adapters::Win32CodePage(CP_UTF8).FromUnicode(u"caf\u00E9"), "caf\xC3\xA9");
  EXPECT_EQ(adapters::Win32CodePage(CP_UTF8).ToUnicode("caf\xC3\xA9"), u"caf\u00E9");
}

}  // namespace
}  // namespace plumeta::contract
