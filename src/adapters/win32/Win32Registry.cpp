/*
 * Maps Windows registry keys to numeric handles. Keep stores each opened HKEY under a fresh number
 * in open_, Find turns a handle back into its HKEY (the two root constants map to the predefined
 * keys), and CloseKey removes it. Every operation first resolves its handle and answers
 * kInvalidHandle for an unknown one; other statuses come straight from the ANSI registry calls.
 */
#include "adapters/win32/Win32Registry.h"

#include <algorithm>
#include <string>

namespace plumeta::adapters {

Win32Registry::~Win32Registry() {
  for (const auto& [handle, key] : open_) ::RegCloseKey(key);
}

HKEY Win32Registry::Find(RegKey key) const {
  if (key == kHkeyLocalMachine) return HKEY_LOCAL_MACHINE;
  if (key == kHkeyCurrentUser) return HKEY_CURRENT_USER;
  const auto found = open_.find(key);
  return found == open_.end() ? nullptr : found->second;
}

RegKey Win32Registry::Keep(HKEY opened) {
  // Skip the numbers of the root keys and of keys still open.
  while (next_ == 0 || next_ == kHkeyLocalMachine || next_ == kHkeyCurrentUser || open_.count(next_)) ++next_;
  // Example: with handles 1 and 2 open and next_ at 1, the loop stops at 3 when 3 is neither root
  // constant, and next_ moves on to 4.
  const RegKey handle = next_++;
  open_[handle] = opened;
  return handle;
}

RegStatus Win32Registry::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  const HKEY under = Find(parent);
  if (!under) return reg::kInvalidHandle;
  HKEY opened = nullptr;
  // Keys opened here are opened for reading only.
  const LONG status = ::RegOpenKeyExA(under, std::string(path).c_str(), 0, KEY_READ, &opened);
  if (status != ERROR_SUCCESS) return status;
  key = Keep(opened);
  return reg::kSuccess;
}

RegStatus Win32Registry::CreateKey(RegKey parent, std::string_view path, std::string_view key_class,
                                   RegKey& key) {
  const HKEY under = Find(parent);
  if (!under) return reg::kInvalidHandle;
  const std::string subkey(path);
  std::string class_text(key_class);
  HKEY opened = nullptr;
  // Values of a created key can be read back too, where the key allows it.
  LONG status = ERROR_ACCESS_DENIED;
  // Read and write access is tried first; only an access-denied answer retries with write access
  // alone.
  for (const REGSAM access : {KEY_READ | KEY_WRITE, KEY_WRITE}) {
    status = ::RegCreateKeyExA(under, subkey.c_str(), 0, class_text.data(), REG_OPTION_NON_VOLATILE, access,
                               nullptr, &opened, nullptr);
    if (status != ERROR_ACCESS_DENIED) break;
  }
  if (status != ERROR_SUCCESS) return status;
  key = Keep(opened);
  return reg::kSuccess;
}

RegStatus Win32Registry::QueryValueInfo(RegKey key, std::string_view name, RegValueInfo& info) {
  const HKEY opened = Find(key);
  if (!opened) return reg::kInvalidHandle;
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer, Windows reports only the type and the size in bytes.
  const LONG status = ::RegQueryValueExA(opened, std::string(name).c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  info = RegValueInfo{type, size};
  return reg::kSuccess;
}

RegStatus Win32Registry::ReadValue(RegKey key, std::string_view name, std::uint32_t capacity,
                                   std::uint32_t& type, std::vector<std::uint8_t>& data) {
  const HKEY opened = Find(key);
  if (!opened) return reg::kInvalidHandle;
  // Never a null buffer: that would ask for the size instead of the data.
  std::vector<std::uint8_t> buffer(std::max<std::uint32_t>(capacity, 1));
  DWORD value_type = 0;
  // size works both ways: it carries the buffer's room in and the number of bytes written back
  // out.
  DWORD size = capacity;
  const LONG status =
      ::RegQueryValueExA(opened, std::string(name).c_str(), nullptr, &value_type, buffer.data(), &size);
  // On ERROR_MORE_DATA the type is reported, but data is left as it was.
  if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) type = value_type;
  if (status != ERROR_SUCCESS) return status;
  buffer.resize(std::min<DWORD>(size, capacity));
  data = std::move(buffer);
  return reg::kSuccess;
}

RegStatus Win32Registry::WriteValue(RegKey key, std::string_view name, std::uint32_t type,
                                    const std::vector<std::uint8_t>& data) {
  const HKEY opened = Find(key);
  if (!opened) return reg::kInvalidHandle;
  // Empty data is written as a null pointer with a size of 0.
  return ::RegSetValueExA(opened, std::string(name).c_str(), 0, type, data.empty() ? nullptr : data.data(),
                          static_cast<DWORD>(data.size()));
}

RegStatus Win32Registry::CloseKey(RegKey key) {
  // Root keys are never closed, and closing one always succeeds.
  if (key == kHkeyLocalMachine || key == kHkeyCurrentUser) return reg::kSuccess;
  const auto found = open_.find(key);
  if (found == open_.end()) return reg::kInvalidHandle;
  const LONG status = ::RegCloseKey(found->second);
  // The handle is forgotten even when RegCloseKey fails.
  open_.erase(found);
  return status;
}

}  // namespace plumeta::adapters
