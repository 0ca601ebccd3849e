#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plumeta {

// A Windows status code of a registry call: 0 on success.
using RegStatus = std::int32_t;

namespace reg {
inline constexpr RegStatus kSuccess = 0;
inline constexpr RegStatus kFileNotFound = 2;  // no such key or value
inline constexpr RegStatus kAccessDenied = 5;
inline constexpr RegStatus kInvalidHandle = 6;
inline constexpr RegStatus kMoreData = 234;  // the buffer is smaller than the value
inline constexpr RegStatus kBadKey = 1010;
inline constexpr RegStatus kCantRead = 1012;
inline constexpr RegStatus kCantWrite = 1013;
inline constexpr RegStatus kRegistryCorrupt = 1015;

// Value types.
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kSz = 1;
inline constexpr std::uint32_t kExpandSz = 2;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
inline constexpr std::uint32_t kMultiSz = 7;
}  // namespace reg

// A key handle: the predefined root keys, or a key opened through Registry.
using RegKey = std::uint32_t;
inline constexpr RegKey kHkeyCurrentUser = 0x80000001u;
inline constexpr RegKey kHkeyLocalMachine = 0x80000002u;

// Type and size of a stored value.
struct RegValueInfo {
  std::uint32_t type = reg::kNone;
  std::uint32_t size = 0;  // bytes
};

// The registry, as the ANSI registry functions see it: key paths, value names
// and class texts are bytes in the ANSI code page; key paths are passed as the
// program holds them.
class Registry {
 public:
  virtual ~Registry() = default;

  // Opens an existing key under a root or open key for reading. On success
  // `key` holds a handle to close with CloseKey; otherwise a status such as
  // reg::kFileNotFound is returned and `key` is unchanged.
  virtual RegStatus OpenKey(RegKey parent, std::string_view path, RegKey& key) = 0;

  // Opens a key for writing, creating it and every missing key above it
  // (non-volatile, with the class text) when needed.
  virtual RegStatus CreateKey(RegKey parent, std::string_view path, std::string_view key_class,
                              RegKey& key) = 0;

  // Gives the type and size of a value without reading it; reg::kFileNotFound
  // when the value does not exist.
  virtual RegStatus QueryValueInfo(RegKey key, std::string_view name, RegValueInfo& info) = 0;

  // Reads at most `capacity` bytes of a value into `data` (resized to the bytes
  // read) and its type into `type`. reg::kMoreData when the value is larger.
  virtual RegStatus ReadValue(RegKey key, std::string_view name, std::uint32_t capacity, std::uint32_t& type,
                              std::vector<std::uint8_t>& data) = 0;

  // Stores a value of the given type, replacing any value of that name.
  virtual RegStatus WriteValue(RegKey key, std::string_view name, std::uint32_t type,
                               const std::vector<std::uint8_t>& data) = 0;

  // Closes an opened key; closing a root key does nothing.
  virtual RegStatus CloseKey(RegKey key) = 0;
};

}  // namespace plumeta
