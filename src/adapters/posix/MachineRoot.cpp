/*
 * Finds the machine root from environment variables, falling back step by step to a folder under
 * the user's home, and builds drive folder paths below it.
 */
#include "adapters/posix/MachineRoot.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace plumeta::adapters {

MachineRoot MachineRoot::FromEnvironment() {
  const char* root = std::getenv("PLUMETA_ROOT");
  if (root && *root) return MachineRoot(root);
  // The root is the user's data, beside (never inside) what an install into
  // ~/.local puts in share/plumeta.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    return MachineRoot(std::filesystem::path(data) / "plumeta-root");
  }
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    home = "/tmp";
  }
  return MachineRoot(std::filesystem::path(home) / ".local" / "share" / "plumeta-root");
}

std::filesystem::path MachineRoot::DriveFolder(char drive) const {
  // The letter is lower-cased, so 'C' and 'c' both give <root>/drive_c.
  return root_ / (std::string("drive_") + static_cast<char>(std::tolower(static_cast<unsigned char>(drive))));
}

}  // namespace plumeta::adapters
