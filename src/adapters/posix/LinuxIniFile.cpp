/*
 * Reads one INI value through the program's file system, converting the ANSI path to UTF-16 first,
 * and copies the result cut to fit the caller's buffer size.
 */
#include "adapters/posix/LinuxIniFile.h"

#include "formats/IniParser.h"
#include "automation/AutomationError.h"

namespace plumeta::adapters {

std::uint32_t LinuxIniFile::ReadProfileString(std::string_view section, std::string_view key,
                                                    std::string_view default_value, std::uint32_t buffer_size,
                                                    std::string& value, std::string_view path) {
  std::string found(default_value);
  try {
    const std::vector<std::uint8_t> bytes = files_.ReadBytes(codepage_.ToUnicode(path));
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto v = IniParser::Lookup(text, section, key)) found = std::move(*v);
  } catch (const AutomationError&) {
    // A missing or unreadable file gives the default.
  }
  // Checked first because buffer_size - 1 would wrap around when it is zero.
  if (buffer_size == 0) {
    value.clear();
    return 0;
  }
  // Leaves room for a terminator: with buffer_size 4, "hello" becomes "hel" and 3 is returned.
  if (found.size() > buffer_size - 1) found.resize(buffer_size - 1);
  value = std::move(found);
  return static_cast<std::uint32_t>(value.size());
}

}  // namespace plumeta::adapters
