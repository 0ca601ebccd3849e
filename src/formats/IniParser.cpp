/*
 * Finds one value in INI text held in memory. Lookup walks the text line by line, tracks whether
 * it is inside the wanted section, and returns the first matching key's value. Trim supplies the
 * blank trimming and SameName the ASCII-only, case-blind comparison that Lookup relies on.
 */
#include "formats/IniParser.h"

namespace plumeta::adapters {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> IniParser::Lookup(std::string_view text, std::string_view section,
                                             std::string_view key) {
  // A leading UTF-8 byte order mark is skipped so that it does not stick to the first line's text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string_view wanted_section = Trim(section);
  const std::string_view wanted_key = Trim(key);
  bool in_section = false;
  bool section_seen = false;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = Trim(text.substr(0, end));
    // Consumes the line and one CR or LF; a CR LF pair leaves an empty line that the next pass
    // skips.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (section_seen && in_section) return std::nullopt;  // only the first such section counts
      const auto close = line.find(']');
      // For "[ Main ]" close is 7 and the name is " Main ", trimmed to "Main"; a line with no "]"
      // takes everything after "[" as the name.
      const std::string_view name =
          Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      in_section = SameName(name, wanted_section);
      section_seen = section_seen || in_section;
      continue;
    }
    if (!in_section) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), wanted_key)) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // Only matching outer quotes are stripped: 'a' gives a, while 'a" and a lone quote stay as
    // they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace plumeta::adapters
