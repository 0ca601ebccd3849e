#pragma once

#include "platform/AnsiCodePage.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

namespace plumeta::adapters {

// INI files read through the program's file system (so Windows paths map to
// host folders) with the lookup rules of IniParser. A file that cannot be read
// counts as missing.
class LinuxIniFile : public IniFile {
 public:
  LinuxIniFile(FileSystem& files, AnsiCodePage& codepage) : files_(files), codepage_(codepage) {}

  std::uint32_t ReadProfileString(std::string_view section, std::string_view key,
                                        std::string_view default_value, std::uint32_t buffer_size,
                                        std::string& value, std::string_view path) override;

 private:
  FileSystem& files_;
  AnsiCodePage& codepage_;
};

}  // namespace plumeta::adapters
