#pragma once

#include "platform/IniFile.h"

namespace plumeta::adapters {

// INI files through the Windows profile function (GetPrivateProfileStringA).
class Win32IniFile : public IniFile {
 public:
  std::uint32_t ReadProfileString(std::string_view section, std::string_view key,
                                  std::string_view default_value, std::uint32_t buffer_size,
                                  std::string& value, std::string_view path) override;
};

}  // namespace plumeta::adapters
