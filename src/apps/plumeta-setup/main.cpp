// plumeta-setup: prepares a machine root for the servers without touching what is there.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/MachineSetup.h"
#include "adapters/posix/RegFileRegistry.h"
#include "pad/ShippedPadIni.h"
#include "support/Edition.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: plumeta-setup [--root DIR] [--zolnar PATH] [--signing-settings]\n"
    "       plumeta-setup --help | --version\n"
    "Prepares a machine root for the servers without touching what is there: the\n"
    "registry hives, the pad control's INI file, the port finder and the default\n"
    "log and image folder.\n"
    "  --root DIR          the machine root (default: $PLUMETA_ROOT, else\n"
    "                      ~/.local/share/plumeta-root)\n"
    "  --zolnar PATH       the port finder to link (default: the Zolnar beside this\n"
    "                      program)\n"
    "  --signing-settings  also give every edition's settings what a person needs to\n"
    "                      sign on the virtual pad: LCDButtons \"1\", LCDSigLine \"1\",\n"
    "                      HideCapWin \"0\"; a value that is there already stays\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "Exit status: 0 when the root is ready, 1 when something could not be made, 2\n"
    "for a bad command line.\n";

// The folder of this program.
fs::path OwnFolder() {
  std::error_code ec;
  // When /proc/self/exe cannot be read, the folder is empty and the default port finder becomes
  // "Zolnar" relative to the current directory.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

int BadCommandLine(const std::string& what) {
  std::fprintf(stderr, "plumeta-setup: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// A key path as regedit shows it: the settings keys hold two backslashes at each separator.
std::string OneBackslash(std::string text) {
  // Each pair of backslashes loses one, and the search goes on just past the one that stays:
  // "A\\\\B" becomes "A\B", and four backslashes in a row become two.
  for (std::size_t at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at + 1))
    text.erase(at, 1);
  return text;
}

// Writes the signing settings of every edition's key that lacks them; returns
// whether all went in, and in `written` how many values were written.
bool WriteSigningSettings(const plumeta::adapters::MachineRoot& root, std::size_t& written) {
  using namespace plumeta;
  // The code page turns each edition's Unicode key name into the byte text that the registry files
  // hold.
  const auto codepage = adapters::IconvCodePage::FromEnvironment();
  adapters::RegFileRegistry registry(root.RegistryFolder(), *codepage);
  // Editions can share a settings key; the set keeps each key once, and the vector keeps them in
  // the order they were first seen.
  std::set<std::string> unique;
  std::vector<std::string> keys;
  for (const Edition* edition : editions::All()) {
    std::string key = codepage->FromUnicode(edition->settings_key);
    if (unique.insert(key).second) keys.push_back(std::move(key));
  }
  const auto report = adapters::WriteMissingSettings(
      registry, keys, {std::begin(adapters::kSigningSettings), std::end(adapters::kSigningSettings)});
  // The count of written values lets main tell "ready" from "ready, nothing to do".
  written = report.written.size();
  for (const std::string& value : report.written)
    std::printf("set HKEY_LOCAL_MACHINE\\%s\n", OneBackslash(value).c_str());
  for (const std::string& problem : report.problems)
    std::fprintf(stderr, "plumeta-setup: HKEY_LOCAL_MACHINE\\%s\n", OneBackslash(problem).c_str());
  return report.problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
  using plumeta::adapters::MachineRoot;
  std::string root_arg;
  // This is the default until --zolnar replaces it.
  fs::path zolnar = OwnFolder() / "Zolnar";
  bool signing_settings = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("plumeta-setup " PLUMETA_VERSION);
      return 0;
    }
    if (arg == "--signing-settings") {
      signing_settings = true;
    } else if (arg == "--root" || arg == "--zolnar") {
      // A missing or empty value is refused, but a value that starts with a dash is taken as it
      // stands: "--root --help" makes the root "--help".
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return BadCommandLine(arg + " needs a value");
      if (arg == "--root") {
        root_arg = argv[++i];
      } else {
        zolnar = argv[++i];
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return BadCommandLine("unknown option: " + arg);
    } else {
      return BadCommandLine("unexpected argument: " + arg);
    }
  }
  const MachineRoot root =
      root_arg.empty() ? MachineRoot::FromEnvironment() : MachineRoot(fs::absolute(root_arg));
  const auto report = plumeta::adapters::SetUpMachineRoot(root, {plumeta::pad::ShippedPadIni(), zolnar});
  for (const fs::path& made : report.created) std::printf("created %s\n", made.c_str());
  for (const std::string& problem : report.problems)
    std::fprintf(stderr, "plumeta-setup: %s\n", problem.c_str());
  std::size_t written = 0;
  // The settings are written only on request, and even when the setup above reported problems;
  // without the flag, written stays 0.
  const bool settings_ok = !signing_settings || WriteSigningSettings(root, written);
  const bool ok = report.problems.empty() && settings_ok;
  // Nothing created and nothing written gives "ready, nothing to do"; any problem at all gives
  // "incomplete" and exit status 1.
  std::printf("machine root %s: %s\n", root.Path().c_str(),
              !ok                                      ? "incomplete"
              : report.created.empty() && written == 0 ? "ready, nothing to do"
                                                       : "ready");
  return ok ? 0 : 1;
}
