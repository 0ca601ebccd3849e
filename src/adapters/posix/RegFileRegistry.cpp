/*
 * Keeps each hive as a .reg text file and hands out numbered key handles over it. Reads go through
 * Current, which parses the file again only when its Stamp (device, inode, size, time stamps and
 * the lock file's change count) differs from the cached one. Writes go through Change: an
 * exclusive flock on the hive's lock file, removal of temporary leftovers, a fresh read, the edit
 * and, when the edit reports a change, Replace, which renames a new file over the hive and then
 * raises the count. A handle holds only a root and a key path, so every access finds the key again
 * in the current view.
 */
#include "adapters/posix/RegFileRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plumeta::adapters {
namespace {

// Returned for key or value names holding CR, LF or NUL and for paths deeper than
// RegFile::kMaxDepth.
constexpr RegStatus kInvalidParameter = 87;

// The change count in the lock file: decimal, zero-padded to a fixed width,
// so that a rewrite never leaves digits of an older count behind.
constexpr std::size_t kChangeCountWidth = 20;

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Gives up ownership without closing, so Replace can close the temporary file itself and check
  // the result before renaming it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The two predefined roots are valid parents without being in handles_, and closing one succeeds
// without doing anything.
bool IsRoot(RegKey key) { return key == kHkeyLocalMachine || key == kHkeyCurrentUser; }

bool IsTextType(std::uint32_t type) {
  return type == reg::kSz || type == reg::kExpandSz || type == reg::kMultiSz;
}

// Names that a .reg line cannot hold.
bool IsStorableName(StringView name) {
  for (char16_t c : name) {
    if (c == u'\r' || c == u'\n' || c == 0) return false;
  }
  return true;
}

// Permission and read-only file system errors become reg::kAccessDenied; any other errno, such as
// a full disk, becomes reg::kCantWrite.
RegStatus StatusOf(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? reg::kAccessDenied : reg::kCantWrite;
}

// Loops because write may take fewer bytes than asked; EINTR is retried, and a write of zero bytes
// ends the loop as a failure.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Times become nanoseconds, so tv_sec 2 and tv_nsec 5 give 2000000005; exists is set here, so the
// stamp of a real file never equals the default stamp that a missing file gets.
RegFileRegistry::Stamp RegFileRegistry::StampOf(const struct stat& st, std::uint64_t changes) {
  auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
  return Stamp{true, st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim), changes};
}

std::filesystem::path RegFileRegistry::LockPath(const Hive& hive) { return hive.file.string() + ".lock"; }

// A missing or unopenable lock file counts as 0. Up to 20 bytes at offset 0 are read and their
// leading digits parsed, so 00000000000000000042 followed by a newline yields 42.
std::uint64_t RegFileRegistry::ChangesOf(const Hive& hive) const {
  Fd fd(::open(LockPath(hive).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return 0;
  char text[kChangeCountWidth + 1] = {};
  ssize_t n = 0;
  do {
    n = ::pread(fd.get(), text, kChangeCountWidth, 0);
  } while (n < 0 && errno == EINTR);
  std::uint64_t changes = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    changes = changes * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  return changes;
}

// Matches only names of exactly the prefix length plus six characters, such as ".HKLM.reg."
// followed by six; the lock file has no leading dot and never matches. A folder that cannot be
// opened and failed unlinks are ignored.
void RegFileRegistry::RemoveLeftovers(const Hive& hive) const {
  // mkstemp's names: "." + the hive's name + "." + six characters.
  const std::string prefix = "." + hive.file.filename().string() + ".";
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

RegFileRegistry::RegFileRegistry(std::filesystem::path folder, AnsiCodePage& codepage)
    : folder_(std::move(folder)),
      codepage_(codepage),
      machine_{u"HKEY_LOCAL_MACHINE", folder_ / "HKLM.reg", RegFile(u"HKEY_LOCAL_MACHINE"), {}, {}},
      user_{u"HKEY_CURRENT_USER", folder_ / "HKCU.reg", RegFile(u"HKEY_CURRENT_USER"), {}, {}} {}

RegFileRegistry::Hive* RegFileRegistry::HiveOf(RegKey root) {
  if (root == kHkeyLocalMachine) return &machine_;
  if (root == kHkeyCurrentUser) return &user_;
  return nullptr;
}

// A handle parent contributes its stored path: a handle on HKCU\Software with path "A\B" gives
// Software, A, B. The depth check comes after the appending, so it bounds the whole path.
RegStatus RegFileRegistry::Resolve(RegKey parent, std::string_view path, RegKey& root,
                                   std::vector<String>& full) {
  if (IsRoot(parent)) {
    root = parent;
    full.clear();
  } else {
    auto h = handles_.find(parent);
    if (h == handles_.end()) return reg::kInvalidHandle;
    root = h->second.root;
    full = h->second.path;
  }
  for (String& part : SplitKeyPath(codepage_.ToUnicode(path))) {
    if (!IsStorableName(part)) return kInvalidParameter;
    full.push_back(std::move(part));
  }
  if (full.size() > RegFile::kMaxDepth) return kInvalidParameter;
  return reg::kSuccess;
}

// A missing file reads as an empty hive with a default stamp and kOk; any other open failure gives
// kUnreadable. The stamp comes from fstat on the opened descriptor, so it describes the file
// actually read even if another file is renamed over it meanwhile.
RegFileRegistry::Load RegFileRegistry::ReadFile(Hive& hive, RegFile& into, Stamp& stamp, bool may_reuse) {
  // The count is taken before the file is opened: a writer raises it only
  // after its rename, so a count that has not moved vouches for the file.
  const std::uint64_t changes = ChangesOf(hive);
  Fd fd(::open(hive.file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    const bool missing = errno == ENOENT;
    stamp = Stamp{};
    into = RegFile(hive.root_name);
    return missing ? Load::kOk : Load::kUnreadable;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Load::kUnreadable;
  stamp = StampOf(st, changes);
  if (may_reuse && hive.stamp && *hive.stamp == stamp) return Load::kUnchanged;
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Load::kUnreadable;
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  RegFileParseResult parsed = RegFile::Parse(bytes, hive.root_name);
  if (!parsed.hive) {
    // Each corrupt version is reported once; a later file with a different stamp is reported
    // again.
    if (!hive.reported || !(*hive.reported == stamp)) {
      std::fprintf(stderr,
                   "plumeta: the registry file %s cannot be read (line %d: "
                   "%s); it is left as it is, "
                   "read as empty, and writes to it fail\n",
                   hive.file.c_str(), parsed.line, parsed.error.c_str());
      hive.reported = stamp;
    }
    into = RegFile(hive.root_name);
    return Load::kCorrupt;
  }
  into = std::move(*parsed.hive);
  return Load::kOk;
}

// On kUnchanged the cached view is returned as it is. After kCorrupt or kUnreadable the view is
// empty and the stamp cleared, so the next call reads the file again instead of reusing the view.
const RegFile& RegFileRegistry::Current(Hive& hive) {
  RegFile file(hive.root_name);
  Stamp stamp;
  const Load load = ReadFile(hive, file, stamp, true);
  if (load == Load::kUnchanged) return hive.view;
  hive.view = std::move(file);
  if (load == Load::kOk) {
    hive.stamp = stamp;
  } else {
    hive.stamp.reset();
  }
  return hive.view;
}

// The folder is made first so that the lock file can be opened in it. The lock is released when
// `lock` closes its descriptor on return.
RegStatus RegFileRegistry::Change(Hive& hive, const std::function<bool(RegFile&)>& apply) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return StatusOf(ec.value());
  Fd lock(::open(LockPath(hive).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0) return StatusOf(errno);
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return reg::kCantWrite;
  }
  RemoveLeftovers(hive);
  RegFile file(hive.root_name);
  Stamp stamp;
  // Under the lock the file is always read again: its stamp alone cannot
  // prove that no other writer replaced it.
  const Load load = ReadFile(hive, file, stamp, false);
  if (load == Load::kCorrupt) return reg::kRegistryCorrupt;
  if (load == Load::kUnreadable) return reg::kCantRead;
  // The view takes the freshly read file before apply edits its own copy, so if Replace fails the
  // view still matches the disk.
  hive.view = file;
  hive.stamp = stamp;
  if (!apply(file)) return reg::kSuccess;
  return Replace(hive, file, lock.get(), stamp.changes);
}

// The temporary file lives in the hive's folder, so the rename stays on one file system and
// replaces the hive in one step.
RegStatus RegFileRegistry::Replace(Hive& hive, const RegFile& file, int lock, std::uint64_t changes) {
  std::string temp = (folder_ / ("." + hive.file.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return StatusOf(errno);
  mode_t mode = 0644;
  // The hive keeps its current permission bits; a new hive gets 0644.
  if (struct stat st{}; ::stat(hive.file.c_str(), &st) == 0) mode = st.st_mode & 07777;
  const bool written =
      ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), file.Serialize()) && ::fsync(fd.get()) == 0;
  // Saved at once because close and rename below overwrite errno; it gives the cause when writing
  // failed, and errno itself is used when close or rename failed.
  const int error = errno;
  if (!written || ::close(fd.release()) != 0 || ::rename(temp.c_str(), hive.file.c_str()) != 0) {
    const int last = written ? errno : error;
    ::unlink(temp.c_str());
    return StatusOf(last);
  }
  if (Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.get() >= 0) ::fsync(dir.get());
  // The file is in place: announce it to the readers' caches.
  char count[kChangeCountWidth + 2];
  // Twenty digits and a newline: a count of 41 is written as 00000000000000000042.
  std::snprintf(count, sizeof count, "%020llu\n", static_cast<unsigned long long>(changes + 1));
  const bool counted =
      ::pwrite(lock, count, kChangeCountWidth + 1, 0) == static_cast<ssize_t>(kChangeCountWidth + 1);
  hive.view = file;
  hive.stamp.reset();
  // The new stamp is kept only when the count reached the lock file and stat succeeds; otherwise
  // the next read parses the file again.
  if (struct stat st{}; counted && ::stat(hive.file.c_str(), &st) == 0) {
    hive.stamp = StampOf(st, changes + 1);
  }
  return reg::kSuccess;
}

// The root itself needs no lookup, but any deeper key must exist in the current view. Each call
// gets a new handle, even for a path that is already open.
RegStatus RegFileRegistry::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  RegKey root = 0;
  std::vector<String> full;
  if (const RegStatus s = Resolve(parent, path, root, full); s != reg::kSuccess) return s;
  if (!full.empty() && !Current(*HiveOf(root)).FindKey(full)) return reg::kFileNotFound;
  if (next_handle_ >= 0x80000000u) next_handle_ = 0x1000;
  while (handles_.count(next_handle_)) ++next_handle_;
  key = next_handle_++;
  handles_[key] = Handle{root, std::move(full)};
  return reg::kSuccess;
}

// For a root path the edit returns false, so nothing is written, but the lock and the fresh read
// still run, and a corrupt or unreadable hive fails the call.
RegStatus RegFileRegistry::CreateKey(RegKey parent, std::string_view path, std::string_view /*key_class*/,
                                     RegKey& key) {
  RegKey root = 0;
  std::vector<String> full;
  if (const RegStatus s = Resolve(parent, path, root, full); s != reg::kSuccess) return s;
  Hive& hive = *HiveOf(root);
  if (full.empty() || !Current(hive).FindKey(full)) {
    const RegStatus s = Change(hive, [&](RegFile& f) { return !full.empty() && f.CreateKey(full); });
    if (s != reg::kSuccess) return s;
  }
  if (next_handle_ >= 0x80000000u) next_handle_ = 0x1000;
  while (handles_.count(next_handle_)) ++next_handle_;
  key = next_handle_++;
  handles_[key] = Handle{root, std::move(full)};
  return reg::kSuccess;
}

// Each lookup goes through Current, so changes made by other processes are seen; the pointer
// refers into the hive's view and holds only until that view is next replaced.
RegStatus RegFileRegistry::Find(RegKey key, std::string_view name, const RegFile::Value*& value) {
  auto h = handles_.find(key);
  if (h == handles_.end()) return reg::kInvalidHandle;
  const RegFile& file = Current(*HiveOf(h->second.root));
  const RegFile::Key* k = file.FindKey(h->second.path);
  value = k ? RegFile::FindValue(*k, codepage_.ToUnicode(name)) : nullptr;
  return value ? reg::kSuccess : reg::kFileNotFound;
}

// Text is converted through the code page and stored as UTF-16 little-endian, so the character A
// becomes the bytes 41 00.
std::vector<std::uint8_t> RegFileRegistry::ToStored(std::uint32_t type,
                                                    const std::vector<std::uint8_t>& data) {
  if (!IsTextType(type)) return data;
  const String text =
      codepage_.ToUnicode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

// Reverses ToStored: an odd trailing byte is dropped, and 41 00 42 00 reads as AB before going
// back through the code page.
std::vector<std::uint8_t> RegFileRegistry::FromStored(const RegFile::Value& value) {
  if (!IsTextType(value.type)) return value.data;
  String text;
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    text.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
  }
  const std::string bytes = codepage_.FromUnicode(text);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

RegStatus RegFileRegistry::QueryValueInfo(RegKey key, std::string_view name, RegValueInfo& info) {
  const RegFile::Value* value = nullptr;
  if (const RegStatus s = Find(key, name, value); s != reg::kSuccess) return s;
  // The size is that of the converted bytes, which is exactly what ReadValue returns.
  info = RegValueInfo{value->type, static_cast<std::uint32_t>(FromStored(*value).size())};
  return reg::kSuccess;
}

RegStatus RegFileRegistry::ReadValue(RegKey key, std::string_view name, std::uint32_t capacity,
                                     std::uint32_t& type, std::vector<std::uint8_t>& data) {
  const RegFile::Value* value = nullptr;
  if (const RegStatus s = Find(key, name, value); s != reg::kSuccess) return s;
  type = value->type;
  std::vector<std::uint8_t> bytes = FromStored(*value);
  if (bytes.size() > capacity) return reg::kMoreData;
  data = std::move(bytes);
  return reg::kSuccess;
}

RegStatus RegFileRegistry::WriteValue(RegKey key, std::string_view name, std::uint32_t type,
                                      const std::vector<std::uint8_t>& data) {
  auto h = handles_.find(key);
  if (h == handles_.end()) return reg::kInvalidHandle;
  const String value_name = codepage_.ToUnicode(name);
  if (!IsStorableName(value_name)) return kInvalidParameter;
  const std::vector<String> path = h->second.path;
  std::vector<std::uint8_t> stored = ToStored(type, data);
  return Change(*HiveOf(h->second.root), [&](RegFile& f) {
    RegFile::Key* k = f.FindKey(path);
    if (!k) {
      f.CreateKey(path);  // removed by someone else since it was opened: the
                          // value is not lost
      k = f.FindKey(path);
    }
    const RegFile::Value* old = RegFile::FindValue(*k, value_name);
    // Writing the same type and data again is skipped, so no file replacement or count change
    // follows.
    if (old && old->type == type && old->data == stored) return false;
    RegFile::SetValue(*k, value_name, type, std::move(stored));
    return true;
  });
}

RegStatus RegFileRegistry::CloseKey(RegKey key) {
  if (IsRoot(key)) return reg::kSuccess;
  return handles_.erase(key) ? reg::kSuccess : reg::kInvalidHandle;
}

}  // namespace plumeta::adapters
