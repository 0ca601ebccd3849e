// Looks keys up in any bytes as an INI file; the section and key names come
// from the input's first line so that the fuzzer can aim at what it wrote.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/IniParser.h"

using plumeta::adapters::IniParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto newline = text.find('\n');
  const std::string_view names = text.substr(0, newline);
  const auto bar = names.find('|');
  const std::string_view section = names.substr(0, bar);
  const std::string_view key = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
  const auto value = IniParser::Lookup(text, section, key);
  // A value is a piece of one line: never longer than the input, never holding
  // a line break.
  if (value && (value->size() > size || value->find_first_of("\r\n") != std::string::npos)) std::abort();
  IniParser::Lookup(text, "", "");
  return 0;
}
