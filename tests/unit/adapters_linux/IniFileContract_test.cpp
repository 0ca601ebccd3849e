// The INI suite against the in-memory fake and INI files on the drive folders.
#include "contract/IniFileContract.h"

#include <map>

#include "TempRoot.h"
#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/LinuxIniFile.h"
#include "fakes/FakeIniFile.h"

namespace plumeta::contract {
namespace {

struct FakeIniImpl {
  fakes::FakeIniFile ini;
  std::string folder = "C:\\Windows\\";
  void Define(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    ini.Set(path, section, key, value);
  }
};

// Writes each definition as an INI line with blanks around the name, "=" and
// the value.
struct LinuxIniImpl {
  testing_support::TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  adapters::IconvCodePage codepage;
  adapters::LinuxIniFile ini{files, codepage};
  std::string folder = "C:\\Windows\\";
  std::map<std::string, std::string> texts;
  void Define(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    if (!files.FolderExists(u"C:\\Windows")) files.CreateFolder(u"C:\\Windows");
    std::string& text = texts[path];
    text += "; model parameters\r\n[" + section + "]\r\n  " + key + " =\t" + value + "  \r\n";
    files.WriteBytes(codepage.ToUnicode(path), std::vector<std::uint8_t>(text.begin(), text.end()),
                     WriteMode::kReplace);
  }
};

using Implementations = ::testing::Types<FakeIniImpl, LinuxIniImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, IniFileContract, Implementations);

}  // namespace
}  // namespace plumeta::contract
