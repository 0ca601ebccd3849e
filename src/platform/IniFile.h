#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plumeta {

// Reads INI files as the Windows profile functions do; every text is bytes in
// the ANSI code page.
class IniFile {
 public:
  virtual ~IniFile() = default;

  // Looks up a key in a section of the file at `path` (section and key
  // compared without case; blanks around the value trimmed). Puts at most
  // `buffer_size` − 1 characters of the value, or of `default_value` when the
  // file, section or key is missing, into `value` and returns their count.
  virtual std::uint32_t ReadProfileString(std::string_view section, std::string_view key,
                                                std::string_view default_value, std::uint32_t buffer_size,
                                                std::string& value, std::string_view path) = 0;
};

}  // namespace plumeta
