/*
 * Serves profile-string reads from an in-memory file, section and key map that tests fill with
 * Set. Path, section and key are upper-cased both when stored and when looked up, so matching
 * ignores case. Each read is logged in reads before it is answered, and a miss at any level falls
 * back to the caller's default.
 */
#pragma once

#include <cctype>
#include <map>
#include <string>

#include "platform/IniFile.h"

namespace plumeta::fakes {

// INI files held in memory: file -> section -> key -> value, compared without case.
class FakeIniFile : public IniFile {
 public:
  std::vector<std::string> reads;  // "<path>|<section>|<key>" of every call

  void Set(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value) {
    data_[Upper(path)][Upper(section)][Upper(key)] = value;
  }
  std::uint32_t ReadProfileString(std::string_view section, std::string_view key,
                                        std::string_view default_value, std::uint32_t buffer_size,
                                        std::string& value, std::string_view path) override {
    // The read is logged before the lookup, so misses and default answers appear in reads too.
    reads.push_back(std::string(path) + "|" + std::string(section) + "|" + std::string(key));
    std::string found(default_value);
    auto f = data_.find(Upper(std::string(path)));
    if (f != data_.end()) {
      auto s = f->second.find(Upper(std::string(section)));
      if (s != f->second.end()) {
        auto k = s->second.find(Upper(std::string(key)));
        if (k != s->second.end()) found = k->second;
      }
    }
    // Checking zero first keeps buffer_size - 1 below from wrapping around to a huge length.
    if (buffer_size == 0) {
      value.clear();
      return 0;
    }
    // One slot is left for a terminator: a buffer of 4 with "hello" stored yields "hel" and
    // returns 3.
    if (found.size() > buffer_size - 1) found.resize(buffer_size - 1);
    value = found;
    return static_cast<std::uint32_t>(found.size());
  }

 private:
  static std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> data_;
};

}  // namespace plumeta::fakes
