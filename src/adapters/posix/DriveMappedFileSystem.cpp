#include "adapters/posix/DriveMappedFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>

#include "adapters/posix/DrivePath.h"
#include "automation/AutomationError.h"
#include "formats/RegFile.h"

namespace plumeta::adapters {
namespace {

bool IsDirectory(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns whether the entry itself is a regular file: a link (to a file or
// anywhere else), a folder or a device is not.
bool IsRegularEntry(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Raises the run-time's file error for an errno of an operation on `path`.
[[noreturn]] void RaiseFileError(int error, const std::filesystem::path& path) {
  switch (error) {
    case ENOENT:
      Raise(IsDirectory(path.parent_path()) ? err::kFileNotFound : err::kPathNotFound);
    case ENOTDIR:
      Raise(err::kPathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
      Raise(err::kPermissionDenied);
    case ENOSPC:
      Raise(err::kDiskFull);
    default:
      Raise(err::kPathFileAccessError);
  }
}

void WriteAll(int fd, const char* data, std::size_t size, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      RaiseFileError(error, path);
    }
    done += static_cast<std::size_t>(n);
  }
}

// The temporary file of an atomic replace: "." + the file's name + "." and
// six characters, beside the file.
std::string TemporaryPattern(const std::filesystem::path& host) {
  return (host.parent_path() / ("." + host.filename().string() + ".XXXXXX")).string();
}

// Creates the temporary file for replacing `host` and returns it open and
// locked (flock), so that other writers can tell it from a leftover. Sets
// `temp` to its path.
int LockedTemporary(const std::filesystem::path& host, std::string& temp) {
  for (int attempt = 0;; ++attempt) {
    temp = TemporaryPattern(host);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) RaiseFileError(errno, host);
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Another writer may have taken the fresh file for a leftover before the
    // lock was on it: then it is gone from the folder, and a new one is made.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      return fd;
    }
    ::close(fd);
    if (attempt == 100) RaiseFileError(EIO, host);
  }
}

// Removes one temporary file of a folder when it is a regular file (a link is
// not followed) that nobody holds locked: its writer died before its rename.
void RemoveIfUnheld(DIR* dir, const char* name) {
  const int fd = ::openat(::dirfd(dir), name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {
  }, named{};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      ::fstatat(::dirfd(dir), name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_ino == named.st_ino &&
      held.st_dev == named.st_dev) {
    ::unlinkat(::dirfd(dir), name, 0);
  }
  ::close(fd);
}

// Returns the name of the file a temporary file's name stands for
// ("." + name + "." + the six characters mkstemp chose), or nothing.
std::optional<std::string_view> TemporaryFor(std::string_view temporary) {
  constexpr std::size_t kSuffix = 7;  // "." and six letters or digits
  if (temporary.size() < 1 + 1 + kSuffix || temporary.front() != '.') return std::nullopt;
  const std::string_view suffix = temporary.substr(temporary.size() - kSuffix);
  if (suffix.front() != '.' || !std::all_of(suffix.begin() + 1, suffix.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
      })) {
    return std::nullopt;
  }
  return temporary.substr(1, temporary.size() - 1 - kSuffix);
}

// Removes the temporary files of earlier replaces of `host` whose writers
// died before their rename: those that nobody holds locked.
void RemoveLeftovers(const std::filesystem::path& host, const std::string& own) {
  const std::string target = host.filename().string();
  const std::string own_name = std::filesystem::path(own).filename().string();
  DIR* dir = ::opendir(host.parent_path().c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (TemporaryFor(name) != std::string_view(target) || name == own_name) continue;
    RemoveIfUnheld(dir, entry->d_name);
  }
  ::closedir(dir);
}

}  // namespace

DriveMappedFileSystem::DriveMappedFileSystem(MachineRoot root) : root_(std::move(root)) {}

DriveMappedFileSystem DriveMappedFileSystem::OnFolder(std::filesystem::path folder) {
  DriveMappedFileSystem files{MachineRoot(folder)};
  files.only_drive_c_ = std::move(folder);
  return files;
}

std::optional<std::filesystem::path> DriveMappedFileSystem::DriveFolder(char drive) const {
  if (!only_drive_c_) return root_.DriveFolder(drive);
  if (drive != 'c') return std::nullopt;
  return only_drive_c_;
}

std::optional<std::filesystem::path> DriveMappedFileSystem::HostPath(StringView path) const {
  const std::optional<DrivePath> parsed = DrivePath::Parse(path);
  if (!parsed) return std::nullopt;
  std::optional<std::filesystem::path> drive = DriveFolder(parsed->drive);
  if (!drive) return std::nullopt;
  std::filesystem::path host = std::move(*drive);
  bool scanning = true;
  for (const String& part : parsed->parts) {
    const std::string name = ToUtf8(part);
    std::filesystem::path next = host / name;
    struct stat st {};
    if (scanning && ::lstat(next.c_str(), &st) != 0) {
      std::string found;
      if (DIR* dir = ::opendir(host.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
          if (SameRegistryName(FromUtf8(entry->d_name), part)) {
            found = entry->d_name;
            break;
          }
        }
        ::closedir(dir);
      } else {
        scanning = false;
      }
      if (!found.empty())
        next = host / found;
      else
        scanning = false;
    }
    host = std::move(next);
  }
  return host;
}

std::filesystem::path DriveMappedFileSystem::Required(StringView path) const {
  std::optional<std::filesystem::path> host = HostPath(path);
  if (!host) Raise(err::kBadFileNameOrNumber);
  return *host;
}

void DriveMappedFileSystem::EnsureDrive(StringView path) const {
  const auto parsed = DrivePath::Parse(path);
  const auto folder = parsed ? DriveFolder(parsed->drive) : std::nullopt;
  if (folder) {
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
  }
}

bool DriveMappedFileSystem::FileExists(StringView path) {
  const auto host = HostPath(path);
  return host && IsRegularFile(*host);
}

bool DriveMappedFileSystem::FolderExists(StringView path) {
  const auto parsed = DrivePath::Parse(path);
  if (!parsed) return false;
  if (parsed->parts.empty()) return DriveFolder(parsed->drive).has_value();
  const auto host = HostPath(path);
  return host && IsDirectory(*host);
}

void DriveMappedFileSystem::CreateFolder(StringView path) {
  const auto parsed = DrivePath::Parse(path);
  if (!parsed) Raise(err::kBadFileNameOrNumber);
  if (parsed->parts.empty()) Raise(err::kPathFileAccessError);  // a drive's root exists
  EnsureDrive(path);
  const std::filesystem::path host = Required(path);
  if (::mkdir(host.c_str(), 0777) != 0) {
    if (errno == EEXIST) Raise(err::kPathFileAccessError);
    RaiseFileError(errno, host);
  }
}

std::vector<String> DriveMappedFileSystem::ListFiles(StringView folder, StringView pattern) {
  std::vector<String> names;
  const auto host = HostPath(folder);
  if (!host) return names;
  DIR* dir = ::opendir(host->c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const String name = FromUtf8(entry->d_name);
    // A name holding a backslash cannot be named again through a Windows path.
    if (name.find(u'\\') != String::npos) continue;
    if (MatchesWildcard(name, pattern) && IsRegularEntry(*host / entry->d_name)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const String& a, const String& b) { return ToUpperAscii(a) < ToUpperAscii(b); });
  return names;
}

void DriveMappedFileSystem::RemoveFile(StringView path) {
  const std::filesystem::path host = Required(path);
  if (::unlink(host.c_str()) != 0) RaiseFileError(errno, host);
}

std::vector<std::uint8_t> DriveMappedFileSystem::ReadBytes(StringView path) {
  const std::filesystem::path host = Required(path);
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, host);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      RaiseFileError(error == EISDIR ? EIO : error, host);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

// The path is looked at before it is opened, and opened without waiting (a
// pipe with no writer would otherwise hold the caller); the open file is
// checked again, so a file swapped in between is refused as well.
std::vector<std::uint8_t> DriveMappedFileSystem::ReadRegularFile(StringView path, std::uint64_t max_bytes) {
  const std::filesystem::path host = Required(path);
  struct stat named {};
  if (::stat(host.c_str(), &named) != 0) RaiseFileError(errno, host);
  if (!S_ISREG(named.st_mode)) throw NotARegularFileError();
  const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, host);
  struct stat held {};
  if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
    ::close(fd);
    throw NotARegularFileError();
  }
  if (static_cast<std::uint64_t>(held.st_size) > max_bytes) {
    ::close(fd);
    throw FileTooLargeError(max_bytes);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(held.st_size));
  std::size_t done = 0;
  std::uint8_t probe = 0;
  while (true) {
    // Reads until the end; one byte beyond the bound means the file grew past it.
    std::uint8_t* at = done < bytes.size() ? bytes.data() + done : &probe;
    const std::size_t want = done < bytes.size() ? bytes.size() - done : 1;
    const ssize_t n = ::read(fd, at, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      RaiseFileError(error, host);
    }
    if (n == 0) break;
    if (at == &probe) {
      if (bytes.size() >= max_bytes) {
        ::close(fd);
        throw FileTooLargeError(max_bytes);
      }
      bytes.push_back(probe);
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

void DriveMappedFileSystem::WriteBytes(StringView path, const std::vector<std::uint8_t>& bytes,
                                       WriteMode mode) {
  EnsureDrive(path);
  const std::filesystem::path host = Required(path);
  const char* data = reinterpret_cast<const char*>(bytes.data());
  if (mode == WriteMode::kOverwriteStart) {
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) RaiseFileError(errno, host);
    WriteAll(fd, data, bytes.size(), host);
    ::close(fd);
    return;
  }
  if (!IsDirectory(host.parent_path())) Raise(err::kPathNotFound);
  if (IsDirectory(host)) Raise(err::kPathFileAccessError);
  std::string temp;
  const int fd = LockedTemporary(host, temp);
  RemoveLeftovers(host, temp);
  mode_t file_mode = 0644;
  if (struct stat st{}; ::stat(host.c_str(), &st) == 0) file_mode = st.st_mode & 07777;
  ::fchmod(fd, file_mode);
  try {
    WriteAll(fd, data, bytes.size(), host);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // The lock on the temporary file is held until it has its final name.
  const bool synced = ::fsync(fd) == 0;
  const int sync_error = errno;
  if (!synced || ::rename(temp.c_str(), host.c_str()) != 0) {
    const int error = synced ? errno : sync_error;
    ::unlink(temp.c_str());
    ::close(fd);
    RaiseFileError(error, host);
  }
  ::close(fd);
}

void DriveMappedFileSystem::RemoveAbandonedTemporaries(StringView folder, StringView pattern) {
  const auto host = HostPath(folder);
  if (!host) return;
  DIR* dir = ::opendir(host->c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const auto target = TemporaryFor(entry->d_name);
    if (!target) continue;
    const String name = FromUtf8(std::string(*target));
    // As ListFiles: a name holding a backslash is no file of a Windows path.
    if (name.find(u'\\') != String::npos || !MatchesWildcard(name, pattern)) continue;
    RemoveIfUnheld(dir, entry->d_name);
  }
  ::closedir(dir);
}

void DriveMappedFileSystem::OpenForAppend(StringView path) {
  EnsureDrive(path);
  const std::filesystem::path host = Required(path);
  const int fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) RaiseFileError(errno == EISDIR ? EIO : errno, host);
  ::close(fd);
}

void DriveMappedFileSystem::AppendLine(StringView path, std::string_view line) {
  std::string whole(line);
  whole += "\r\n";
  AppendBytes(path, whole);
}

void DriveMappedFileSystem::AppendBytes(StringView path, std::string_view bytes) {
  EnsureDrive(path);
  const std::filesystem::path host = Required(path);
  const int fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) RaiseFileError(errno == EISDIR ? EIO : errno, host);
  WriteAll(fd, bytes.data(), bytes.size(), host);
  ::close(fd);
}

}  // namespace plumeta::adapters
