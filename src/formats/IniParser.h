#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plumeta::adapters {

// Looks keys up in the bytes of an INI file as the Windows profile functions
// read them: "[section]" lines, "key=value" lines, section and key names
// compared without regard to ASCII case, blanks around names and values
// trimmed, one pair of matching quotes around a value removed. The first
// matching section and the first matching key in it win; lines before any
// section, lines without "=" and lines starting with ";" are skipped.
class IniParser {
 public:
  // Returns the value of `key` in `section`, or nothing when either is missing.
  static std::optional<std::string> Lookup(std::string_view text, std::string_view section,
                                           std::string_view key);
};

}  // namespace plumeta::adapters
