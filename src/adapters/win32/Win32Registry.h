#pragma once

#include <windows.h>

#include <map>

#include "platform/Registry.h"

namespace plumeta::adapters {

// The Windows registry through the ANSI registry functions. Key paths, value
// names and class texts go to Windows unchanged; statuses are Windows' own.
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are the root keys; every opened key
// gets a 32-bit handle of this object's own, valid until it is closed.
class Win32Registry : public Registry {
 public:
  Win32Registry() = default;
  // Closes every key still open.
  ~Win32Registry() override;
  Win32Registry(const Win32Registry&) = delete;
  Win32Registry& operator=(const Win32Registry&) = delete;

  RegStatus OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  RegStatus CreateKey(RegKey parent, std::string_view path, std::string_view key_class, RegKey& key) override;
  RegStatus QueryValueInfo(RegKey key, std::string_view name, RegValueInfo& info) override;
  RegStatus ReadValue(RegKey key, std::string_view name, std::uint32_t capacity, std::uint32_t& type,
                      std::vector<std::uint8_t>& data) override;
  RegStatus WriteValue(RegKey key, std::string_view name, std::uint32_t type,
                       const std::vector<std::uint8_t>& data) override;
  RegStatus CloseKey(RegKey key) override;

 private:
  // Returns the Windows key of a handle, or nullptr when the handle is unknown.
  HKEY Find(RegKey key) const;
  // Keeps an opened Windows key and returns its handle.
  RegKey Keep(HKEY opened);

  std::map<RegKey, HKEY> open_;
  RegKey next_ = 1;
};

}  // namespace plumeta::adapters
