#pragma once

#include <string>
#include <vector>

namespace plumeta::testing_support {

// Returns the lines of a log file's text (CR LF ends a line).
inline std::vector<std::string> SplitLogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// Where the message of a log line starts: source (25 wide), ':', date and
// time (17), ' ', elapsed (11), ' ', delta (7), ' ', message.
inline constexpr std::size_t kLogMessageAt = 25 + 1 + 17 + 1 + 11 + 1 + 7 + 1;

// Returns whether a log line is one of a header's lines.
inline bool IsLogHeader(const std::string& line) { return line.compare(0, 8, "========") == 0; }

// Returns a log line as its source name and message, "PlumetaZEVDevice|>Terminate"
// ("|text" for an empty source), "HEADER" for a header line and "" for a line
// too short to be a message.
inline std::string SourceAndMessage(const std::string& line) {
  if (IsLogHeader(line)) return "HEADER";
  if (line.size() < kLogMessageAt) return "";
  const std::string source = line.substr(0, 25);
  const std::size_t first = source.find_first_not_of(' ');
  return (first == std::string::npos ? std::string() : source.substr(first)) + "|" +
         line.substr(kLogMessageAt);
}

// The messages alone of the lines from `from` on, header lines left out.
inline std::vector<std::string> MessagesFrom(const std::vector<std::string>& lines, std::size_t from = 0) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].size() >= kLogMessageAt && !IsLogHeader(lines[i]))
      out.push_back(lines[i].substr(kLogMessageAt));
  }
  return out;
}

// The "Source|message" lines of the lines from `from` on, header lines as "HEADER".
inline std::vector<std::string> SourcesAndMessages(const std::vector<std::string>& lines,
                                                   std::size_t from = 0) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < lines.size(); ++i) {
    std::string entry = SourceAndMessage(lines[i]);
    if (!entry.empty()) out.push_back(std::move(entry));
  }
  return out;
}

// The messages of one source's lines among "Source|message" lines.
inline std::vector<std::string> MessagesOf(const std::vector<std::string>& entries,
                                           const std::string& source) {
  std::vector<std::string> out;
  for (const std::string& entry : entries) {
    if (entry.compare(0, source.size() + 1, source + "|") == 0)
      out.push_back(entry.substr(source.size() + 1));
  }
  return out;
}

}  // namespace plumeta::testing_support
