#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace plumeta {

// How WriteBytes treats an existing file.
enum class WriteMode {
  // The file is replaced as a whole (atomically where the platform can).
  kReplace,
  // The file is opened without truncation and the bytes are written at its
  // start; a longer file keeps its later bytes.
  kOverwriteStart,
};

// Files and folders by the program's (Windows-style) paths. Failures throw
// AutomationError with the run-time's file error numbers (53 file not found,
// 76 path not found, 70 permission denied, 75 path/file access error, ...).
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Returns whether a file exists at the path.
  virtual bool FileExists(StringView path) = 0;

  // Returns whether a folder exists at the path.
  virtual bool FolderExists(StringView path) = 0;

  // Creates one folder; its parent must exist.
  virtual void CreateFolder(StringView path) = 0;

  // Returns the names (not paths) of the regular files in a folder that match
  // a pattern of "*" and "?" (compared without case); none when the folder is
  // missing. Folders, links and other special entries are not listed.
  virtual std::vector<String> ListFiles(StringView folder, StringView pattern) = 0;

  // Deletes a file.
  virtual void RemoveFile(StringView path) = 0;

  // Returns every byte of a file.
  virtual std::vector<std::uint8_t> ReadBytes(StringView path) = 0;

  // Returns every byte of a regular file that holds at most `max_bytes` bytes,
  // without waiting on what the path names: a folder, a pipe, a device or
  // anything else that is no regular file throws 75 (path/file access error)
  // before a byte is read, and so does a larger file. A missing file throws as
  // ReadBytes does.
  virtual std::vector<std::uint8_t> ReadRegularFile(StringView path, std::uint64_t max_bytes) = 0;

  // Writes bytes to a file, creating it when missing.
  virtual void WriteBytes(StringView path, const std::vector<std::uint8_t>& bytes, WriteMode mode) = 0;

  // Removes from a folder the temporary files that replacing files (kReplace)
  // whose names match a pattern of "*" and "?" left behind when their writer
  // ended before the file got its name, such as a killed process. Only
  // regular files of the temporary names are removed, links are never
  // followed, and a temporary file that a live writer may still be writing
  // stays. Never fails: what cannot be looked at or removed stays.
  virtual void RemoveAbandonedTemporaries(StringView folder, StringView pattern) = 0;

  // Opens a file for appending, creating it when missing, and closes it again
  // without writing; fails as AppendLine would.
  virtual void OpenForAppend(StringView path) = 0;

  // Appends one line (bytes in the ANSI code page) and a CR LF to a file in
  // one write, creating the file when missing; the file is closed again before
  // returning. A text of several lines joined by CR LF is appended whole, so
  // no other writer's line comes between them.
  virtual void AppendLine(StringView path, std::string_view line) = 0;

  // Appends bytes as they are (no line end is added) to a file in one write,
  // creating the file when missing; the file is closed again before
  // returning. Fails as AppendLine would.
  virtual void AppendBytes(StringView path, std::string_view bytes) = 0;
};

// The errors of ReadRegularFile: the path names no regular file; the file
// holds more than `max_bytes` bytes.
AutomationError NotARegularFileError();
AutomationError FileTooLargeError(std::uint64_t max_bytes);

}  // namespace plumeta
