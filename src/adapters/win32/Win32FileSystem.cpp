#include "adapters/win32/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "adapters/win32/WideText.h"
#include "automation/AutomationError.h"

namespace plumeta::adapters {
namespace {

// Raises the run-time's file error for a Windows error code.
[[noreturn]] void RaiseFileError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      Raise(err::kFileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      Raise(err::kPathNotFound);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      Raise(err::kPermissionDenied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      Raise(err::kDiskFull);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      Raise(err::kBadFileNameOrNumber);
    default:
      Raise(err::kPathFileAccessError);
  }
}

// Returns the path for the W functions; a NUL inside it is a bad file name.
std::wstring Required(StringView path) {
  if (path.find(u'\0') != StringView::npos) Raise(err::kBadFileNameOrNumber);
  return Wide(path);
}

// Returns the attributes of a path, or INVALID_FILE_ATTRIBUTES.
DWORD AttributesOf(StringView path) {
  if (path.find(u'\0') != StringView::npos) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(Wide(path).c_str());
}

bool IsFolderPath(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A file handle, closed when it goes.
class File {
 public:
  File(const std::wstring& path, DWORD access, DWORD disposition)
      : handle_(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) RaiseFileError(::GetLastError());
  }
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  void WriteAll(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
      DWORD written = 0;
      if (!::WriteFile(handle_, data, chunk, &written, nullptr)) RaiseFileError(::GetLastError());
      data += written;
      size -= written;
    }
  }

  std::vector<std::uint8_t> ReadAll() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    while (true) {
      DWORD read = 0;
      if (!::ReadFile(handle_, buffer, sizeof buffer, &read, nullptr)) RaiseFileError(::GetLastError());
      if (read == 0) break;
      bytes.insert(bytes.end(), buffer, buffer + read);
    }
    return bytes;
  }

  void Flush() {
    if (!::FlushFileBuffers(handle_)) RaiseFileError(::GetLastError());
  }

  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// Returns whether a path names something of the device namespace: a device
// ("\\.\COM1", "NUL", "C:\x\CON.txt"), a pipe ("\\.\pipe\x") or a volume
// reached past the file system ("\\?\GLOBALROOT\..."). Such a path is never
// opened by ReadRegularFile: opening it may wait or act on the device.
bool NamesADevice(const std::wstring& path) {
  auto starts_with = [](const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
  };
  auto drive_or_unc_after = [](const std::wstring& text, std::size_t at) {
    if (text.size() >= at + 3 && text[at + 1] == L':' && (text[at + 2] == L'\\' || text[at + 2] == L'/')) {
      const wchar_t d = text[at];
      return (d >= L'A' && d <= L'Z') || (d >= L'a' && d <= L'z');
    }
    return text.compare(at, 4, L"UNC\\") == 0 || text.compare(at, 4, L"unc\\") == 0;
  };
  // The Win32 file namespace admits a drive or a UNC share only.
  if (starts_with(path, L"\\\\?\\") || starts_with(path, L"//?/")) return !drive_or_unc_after(path, 4);
  if (starts_with(path, L"\\\\.\\") || starts_with(path, L"//./")) return true;
  // Reserved names (CON, NUL, COM1, LPT1 ...) become device paths in full form.
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  std::wstring full(size, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (written == 0 || written >= size) return false;
  full.resize(written);
  return starts_with(full, L"\\\\.\\") || starts_with(full, L"\\\\?\\");
}

// Returns a name for a temporary file beside `path`, unique in this process.
std::wstring TemporaryBeside(const std::wstring& path) {
  static std::atomic<unsigned> counter{0};
  const std::size_t cut = path.find_last_of(L"\\/:");
  const std::wstring folder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
  const std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
  return folder + L"." + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
         std::to_wstring(counter++) + L".tmp";
}

// Returns the name of the file a temporary file's name (TemporaryBeside)
// stands for and sets `writer` to the process that made it; nothing when the
// name is no such name.
std::optional<String> TemporaryFor(const String& temporary, DWORD& writer) {
  const String tail = u".tmp";
  if (temporary.size() < 1 + tail.size() || temporary.front() != u'.' ||
      ToUpperAscii(temporary.substr(temporary.size() - tail.size())) != u".TMP") {
    return std::nullopt;
  }
  const String rest = temporary.substr(1, temporary.size() - 1 - tail.size());  // name.pid.counter
  const std::size_t counter_dot = rest.rfind(u'.');
  if (counter_dot == String::npos || counter_dot == 0) return std::nullopt;
  const std::size_t pid_dot = rest.rfind(u'.', counter_dot - 1);
  if (pid_dot == String::npos) return std::nullopt;
  auto digits = [](StringView text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  };
  const StringView pid = StringView(rest).substr(pid_dot + 1, counter_dot - pid_dot - 1);
  if (!digits(pid) || !digits(StringView(rest).substr(counter_dot + 1))) return std::nullopt;
  std::uint64_t value = 0;
  for (char16_t c : pid) value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  if (value > 0xFFFFFFFFu) return std::nullopt;
  writer = static_cast<DWORD>(value);
  return rest.substr(0, pid_dot);
}

// Returns whether a process may still be running (and so writing): any doubt
// counts as running.
bool MayBeRunning(DWORD process) {
  const HANDLE handle = ::OpenProcess(SYNCHRONIZE, FALSE, process);
  if (handle == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  ::CloseHandle(handle);
  return running;
}

}  // namespace

bool Win32FileSystem::FileExists(StringView path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::FolderExists(StringView path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void Win32FileSystem::CreateFolder(StringView path) {
  if (::CreateDirectoryW(Required(path).c_str(), nullptr)) return;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS) Raise(err::kPathFileAccessError);
  RaiseFileError(error);
}

std::vector<String> Win32FileSystem::ListFiles(StringView folder, StringView pattern) {
  std::vector<String> names;
  if (folder.find(u'\0') != StringView::npos) return names;
  std::wstring search = Wide(folder);
  if (!search.empty() && search.back() != L'\\' && search.back() != L'/') search += L'\\';
  search += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE find = ::FindFirstFileW(search.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // The pattern is matched here, not by Windows, which would also match
    // the short 8.3 names.
    const String name = FromWide(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && MatchesWildcard(name, pattern))
      names.push_back(name);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  std::sort(names.begin(), names.end(),
            [](const String& a, const String& b) { return ToUpperAscii(a) < ToUpperAscii(b); });
  return names;
}

void Win32FileSystem::RemoveFile(StringView path) {
  const std::wstring file = Required(path);
  if (IsFolderPath(file)) Raise(err::kPathFileAccessError);
  if (!::DeleteFileW(file.c_str())) RaiseFileError(::GetLastError());
}

std::vector<std::uint8_t> Win32FileSystem::ReadBytes(StringView path) {
  const std::wstring file = Required(path);
  if (IsFolderPath(file)) Raise(err::kPathFileAccessError);
  return File(file, GENERIC_READ, OPEN_EXISTING).ReadAll();
}

// The path is looked at before it is opened: a device, a pipe or a folder is
// refused without opening it (opening a pipe or device may wait or change its
// state). The open handle is checked again, so whatever was swapped in between
// is refused as well, and the read stops one byte past the bound.
std::vector<std::uint8_t> Win32FileSystem::ReadRegularFile(StringView path, std::uint64_t max_bytes) {
  const std::wstring file = Required(path);
  if (NamesADevice(file)) throw NotARegularFileError();
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) RaiseFileError(::GetLastError());
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) throw NotARegularFileError();

  const HANDLE handle =
      ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RaiseFileError(::GetLastError());
  struct Closer {
    HANDLE h;
    ~Closer() { ::CloseHandle(h); }
  } closer{handle};

  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    throw NotARegularFileError();
  }
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > max_bytes) throw FileTooLargeError(max_bytes);

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  std::uint8_t probe = 0;
  while (true) {
    // Reads until the end; a byte beyond the bound means the file grew past it.
    const bool into_probe = done >= bytes.size();
    std::uint8_t* at = into_probe ? &probe : bytes.data() + done;
    const DWORD want =
        into_probe ? 1 : static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30));
    DWORD read = 0;
    if (!::ReadFile(handle, at, want, &read, nullptr)) RaiseFileError(::GetLastError());
    if (read == 0) break;
    if (into_probe) {
      if (bytes.size() >= max_bytes) throw FileTooLargeError(max_bytes);
      bytes.push_back(probe);
    }
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

void Win32FileSystem::WriteBytes(StringView path, const std::vector<std::uint8_t>& bytes, WriteMode mode) {
  const std::wstring file = Required(path);
  if (IsFolderPath(file)) Raise(err::kPathFileAccessError);
  if (mode == WriteMode::kOverwriteStart) {
    File(file, GENERIC_WRITE, OPEN_ALWAYS).WriteAll(bytes.data(), bytes.size());
    return;
  }
  const std::wstring temporary = TemporaryBeside(file);
  {
    File out(temporary, GENERIC_WRITE, CREATE_NEW);
    try {
      out.WriteAll(bytes.data(), bytes.size());
      out.Flush();
    } catch (...) {
      out.Close();
      ::DeleteFileW(temporary.c_str());
      throw;
    }
  }
  if (!::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    RaiseFileError(error);
  }
}

// A temporary file's name carries its writer's process: the file is left
// behind when that process has ended. Folders and reparse points (links) stay.
void Win32FileSystem::RemoveAbandonedTemporaries(StringView folder, StringView pattern) {
  if (folder.find(u'\0') != StringView::npos) return;
  std::wstring base = Wide(folder);
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  WIN32_FIND_DATAW found{};
  const HANDLE find = ::FindFirstFileW((base + L".*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    DWORD writer = 0;
    const auto target = TemporaryFor(FromWide(found.cFileName), writer);
    if (!target || !MatchesWildcard(*target, pattern) || MayBeRunning(writer)) continue;
    ::DeleteFileW((base + found.cFileName).c_str());
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

void Win32FileSystem::OpenForAppend(StringView path) {
  const std::wstring file = Required(path);
  if (IsFolderPath(file)) Raise(err::kPathFileAccessError);
  File(file, FILE_APPEND_DATA, OPEN_ALWAYS);
}

void Win32FileSystem::AppendLine(StringView path, std::string_view line) {
  std::string whole(line);
  whole += "\r\n";
  AppendBytes(path, whole);
}

void Win32FileSystem::AppendBytes(StringView path, std::string_view bytes) {
  const std::wstring file = Required(path);
  if (IsFolderPath(file)) Raise(err::kPathFileAccessError);
  // Opened for appending only, each write lands at the end, also when other
  // processes append to the same file.
  File(file, FILE_APPEND_DATA, OPEN_ALWAYS)
      .WriteAll(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace plumeta::adapters
