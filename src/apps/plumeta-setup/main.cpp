// plumeta-setup: prepares a machine root for the servers without touching what is there.
#include <cstdio>
#include <filesystem>
#include <string>

#include "adapters/posix/MachineSetup.h"
#include "pad/ShippedPadIni.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: plumeta-setup [--root DIR] [--zolnar PATH]\n"
    "  --root DIR     the machine root (default: $PLUMETA_ROOT, else ~/.local/share/plumeta)\n"
    "  --zolnar PATH  the port finder to link (default: the Zolnar beside this program)\n";

// The folder of this program.
fs::path OwnFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  using plumeta::adapters::MachineRoot;
  std::string root_arg;
  fs::path zolnar = OwnFolder() / "Zolnar";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--root" && i + 1 < argc && argv[i + 1][0] != '\0') {
      root_arg = argv[++i];
    } else if (arg == "--zolnar" && i + 1 < argc && argv[i + 1][0] != '\0') {
      zolnar = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "plumeta-setup: bad argument: %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  const MachineRoot root =
      root_arg.empty() ? MachineRoot::FromEnvironment() : MachineRoot(fs::absolute(root_arg));
  const auto report = plumeta::adapters::SetUpMachineRoot(root, {plumeta::pad::ShippedPadIni(), zolnar});
  for (const fs::path& made : report.created) std::printf("created %s\n", made.c_str());
  for (const std::string& problem : report.problems)
    std::fprintf(stderr, "plumeta-setup: %s\n", problem.c_str());
  std::printf("machine root %s: %s\n", root.Path().c_str(),
              !report.problems.empty() ? "incomplete"
              : report.created.empty() ? "ready, nothing to do"
                                       : "ready");
  return report.problems.empty() ? 0 : 1;
}
