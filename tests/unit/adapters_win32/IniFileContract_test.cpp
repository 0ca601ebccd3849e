// The INI suite against the Windows profile function, on INI files in a fresh
// temporary folder per test.
#include "contract/IniFileContract.h"

#include <map>

#include "Win32TestSupport.h"
#include "adapters/win32/Win32CodePage.h"
#include "adapters/win32/Win32FileSystem.h"
#include "adapters/win32/Win32IniFile.h"

namespace plumeta::contract {
namespace {

// Writes each definition as an INI line with blanks around the name, "=" and
// the value.
struct Win32IniImpl {
  testing_support::TempFolder temp;
  adapters::Win32FileSystem files;
  adapters::Win32CodePage codepage;
  adapters::Win32IniFile ini;
  std::string folder = AnsiWithSeparator(temp);
  std::map<std::string, std::string> texts;
  void Define(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    std::string& text = texts[path];
    text += "; model parameters\r\n[" + section + "]\r\n  " + key + " =\t" + value + "  \r\n";
    files.WriteBytes(codepage.ToUnicode(path), std::vector<std::uint8_t>(text.begin(), text.end()),
                     WriteMode::kReplace);
  }
};

using Implementations = ::testing::Types<Win32IniImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, IniFileContract, Implementations);

}  // namespace
}  // namespace plumeta::contract
