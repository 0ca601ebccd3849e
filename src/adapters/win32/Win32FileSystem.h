#pragma once

#include "platform/FileSystem.h"

namespace plumeta::adapters {

// Files and folders by the paths Windows takes ("\" and "/" both separate,
// names compare without case as the file system does). A replacing write goes
// to a temporary file in the same folder, which then takes the file's place.
// Windows error codes become the run-time's file error numbers.
class Win32FileSystem : public FileSystem {
 public:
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
};

}  // namespace plumeta::adapters
