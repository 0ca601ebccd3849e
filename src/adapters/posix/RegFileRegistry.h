#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/RegFile.h"
#include "platform/AnsiCodePage.h"
#include "platform/Registry.h"

namespace plumeta::adapters {

// The registry kept in two .reg text files in one folder: HKLM.reg for
// HKEY_LOCAL_MACHINE and HKCU.reg for HKEY_CURRENT_USER. A missing file is an
// empty hive. Reads see the file as it was last replaced; every write takes an
// exclusive lock beside the hive, reads the file again, applies the change and
// replaces the file atomically, so writers in several processes never lose
// each other's values. A file that cannot be parsed is never overwritten:
// reads see an empty hive, writes fail with reg::kRegistryCorrupt, and the
// reason is written to stderr once. Names and text data cross the ANSI code
// page. Key class texts are not kept (the file format has no place for them).
// Keys lie at most RegFile::kMaxDepth levels below their root.
//
// The lock file beside a hive (HKLM.reg.lock) holds the hive's change count,
// which every write raises under the lock after replacing the file: a reader
// takes its cached view as current only while both the count and the file's
// identity, size and time stamps are unchanged, so a replaced hive is seen
// even where time stamps are coarse. The .reg file itself stays a plain
// export that regedit imports. Under the lock a writer also removes the
// temporary files that killed writers left behind.
// One thread at a time.
class RegFileRegistry : public Registry {
 public:
  RegFileRegistry(std::filesystem::path folder, AnsiCodePage& codepage);

  RegStatus OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  RegStatus CreateKey(RegKey parent, std::string_view path, std::string_view key_class, RegKey& key) override;
  RegStatus QueryValueInfo(RegKey key, std::string_view name, RegValueInfo& info) override;
  RegStatus ReadValue(RegKey key, std::string_view name, std::uint32_t capacity, std::uint32_t& type,
                      std::vector<std::uint8_t>& data) override;
  RegStatus WriteValue(RegKey key, std::string_view name, std::uint32_t type,
                       const std::vector<std::uint8_t>& data) override;
  RegStatus CloseKey(RegKey key) override;

 private:
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtime_ns = 0;
    long long ctime_ns = 0;
    std::uint64_t changes = 0;  // the hive's change count when it was read
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  struct Hive {
    String root_name;
    std::filesystem::path file;
    RegFile view;
    std::optional<Stamp> stamp;     // of the file `view` was read from
    std::optional<Stamp> reported;  // of the corrupt file last reported
  };
  struct Handle {
    RegKey root;
    std::vector<String> path;
  };
  enum class Load { kOk, kUnchanged, kCorrupt, kUnreadable };

  static Stamp StampOf(const struct stat& st, std::uint64_t changes);
  // Returns the change count that the hive's lock file holds (0 without one).
  std::uint64_t ChangesOf(const Hive& hive) const;
  static std::filesystem::path LockPath(const Hive& hive);
  // Removes the temporary files of writers that died before their rename;
  // only while holding the hive's lock.
  void RemoveLeftovers(const Hive& hive) const;
  Hive* HiveOf(RegKey root);
  // Returns the hive and the full key path of a parent key and a path below it.
  RegStatus Resolve(RegKey parent, std::string_view path, RegKey& root, std::vector<String>& full);
  // Brings the hive's view up to date with its file (empty when missing or
  // corrupt).
  const RegFile& Current(Hive& hive);
  // Reads and parses the file into `into`; `stamp` describes what was read.
  // With `may_reuse`, kUnchanged (and `into` untouched) when the file looks
  // like the one the view holds.
  Load ReadFile(Hive& hive, RegFile& into, Stamp& stamp, bool may_reuse);
  // Applies a change under the hive's lock and replaces the file when it
  // changed something.
  RegStatus Change(Hive& hive, const std::function<bool(RegFile&)>& apply);
  RegStatus Replace(Hive& hive, const RegFile& file, int lock, std::uint64_t changes);
  // Looks up a value of an open key.
  RegStatus Find(RegKey key, std::string_view name, const RegFile::Value*& value);
  std::vector<std::uint8_t> ToStored(std::uint32_t type, const std::vector<std::uint8_t>& data);
  std::vector<std::uint8_t> FromStored(const RegFile::Value& value);

  std::filesystem::path folder_;
  AnsiCodePage& codepage_;
  Hive machine_;
  Hive user_;
  std::map<RegKey, Handle> handles_;
  RegKey next_handle_ = 0x1000;
};

}  // namespace plumeta::adapters
