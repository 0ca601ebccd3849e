#pragma once

#include <filesystem>

namespace plumeta::adapters {

// The one folder under which the programs keep everything on disk: the
// registry hives, the drive folders and the message box log.
class MachineRoot {
 public:
  explicit MachineRoot(std::filesystem::path root) : root_(std::move(root)) {}

  // Returns the root named by $PLUMETA_ROOT; when it is unset or empty,
  // $XDG_DATA_HOME/plumeta-root (an absolute $XDG_DATA_HOME), else
  // ~/.local/share/plumeta-root.
  static MachineRoot FromEnvironment();

  const std::filesystem::path& Path() const { return root_; }
  // <root>/registry
  std::filesystem::path RegistryFolder() const { return root_ / "registry"; }
  // <root>/drive_<letter>, the letter in lower case.
  std::filesystem::path DriveFolder(char drive) const;
  // <root>/messagebox.log
  std::filesystem::path MessageBoxLog() const { return root_ / "messagebox.log"; }

 private:
  std::filesystem::path root_;
};

}  // namespace plumeta::adapters
