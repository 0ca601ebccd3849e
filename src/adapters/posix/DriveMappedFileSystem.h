#pragma once

#include <filesystem>
#include <optional>

#include "adapters/posix/MachineRoot.h"
#include "platform/FileSystem.h"

namespace plumeta::adapters {

// The program's Windows paths on host folders, one folder per drive:
// "C:\X\Y", "c:/X/Y" and "\X\Y" all name <root>/drive_c/X/Y. ".." never climbs
// above a drive's folder. A name is matched without case against what already
// exists in its folder, as Windows would; new names are created as given.
// A drive's root always exists (its folder is made when first written to).
// A replacing write goes through a temporary file beside the target, locked
// while it is written and renamed; each such write also removes the unlocked
// temporary files that killed writers left for the same target.
class DriveMappedFileSystem : public FileSystem {
 public:
  explicit DriveMappedFileSystem(MachineRoot root);

  // Returns a file system whose drive C is `folder` itself and which has no
  // other drive: for files that sit beside the drive folders, such as the
  // message box log. Paths of other drives name nothing.
  static DriveMappedFileSystem OnFolder(std::filesystem::path folder);

  // Returns the host path of a Windows path; nothing when the path holds a NUL.
  std::optional<std::filesystem::path> HostPath(StringView path) const;

  bool FileExists(StringView path) override;
  bool FolderExists(StringView path) override;
  void CreateFolder(StringView path) override;
  std::vector<String> ListFiles(StringView folder, StringView pattern) override;
  void RemoveFile(StringView path) override;
  std::vector<std::uint8_t> ReadBytes(StringView path) override;
  std::vector<std::uint8_t> ReadRegularFile(StringView path, std::uint64_t max_bytes) override;
  void WriteBytes(StringView path, const std::vector<std::uint8_t>& bytes, WriteMode mode) override;
  void RemoveAbandonedTemporaries(StringView folder, StringView pattern) override;
  void OpenForAppend(StringView path) override;
  void AppendLine(StringView path, std::string_view line) override;
  void AppendBytes(StringView path, std::string_view bytes) override;

 private:
  // Returns the host path, raising "Bad file name or number" when there is
  // none.
  std::filesystem::path Required(StringView path) const;
  // Makes the drive folder of a path, so that its root exists.
  void EnsureDrive(StringView path) const;
  // Returns the host folder of a drive; nothing for a drive this file system lacks.
  std::optional<std::filesystem::path> DriveFolder(char drive) const;

  MachineRoot root_;
  // Set by OnFolder: the folder of drive C, the only drive.
  std::optional<std::filesystem::path> only_drive_c_;
};

}  // namespace plumeta::adapters
