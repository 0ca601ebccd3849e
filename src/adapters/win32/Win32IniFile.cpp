/*
 * Reads one INI value through GetPrivateProfileStringA into a buffer of the caller's size and
 * returns how many characters were kept.
 */
#include "adapters/win32/Win32IniFile.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plumeta::adapters {

std::uint32_t Win32IniFile::ReadProfileString(std::string_view section, std::string_view key,
                                              std::string_view default_value, std::uint32_t buffer_size,
                                              std::string& value, std::string_view path) {
  value.clear();
  // A size of 0 returns 0 without calling Windows.
  if (buffer_size == 0) return 0;
  std::vector<char> buffer(buffer_size, '\0');
  const DWORD copied = ::GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                                  std::string(default_value).c_str(), buffer.data(),
                                                  buffer_size, std::string(path).c_str());
  // Clamping to buffer_size - 1 keeps the count inside the buffer: with a size of 5, at most 4
  // characters are kept.
  const std::uint32_t count = std::min<std::uint32_t>(copied, buffer_size - 1);
  value.assign(buffer.data(), count);
  return count;
}

}  // namespace plumeta::adapters
