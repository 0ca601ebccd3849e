/*
 * Formats one log line for a message box: a zero-padded local timestamp, the kind, then the title
 * and text, each quoted and escaped by Quoted, and the answer when one is given.
 */
#include "formats/MessageBoxLine.h"

#include <cstdio>

namespace plumeta::adapters {
namespace {

std::string Quoted(StringView text) {
  std::string out = "\"";
  // Escaping happens after conversion to UTF-8, so the bytes of multi-byte characters, all 0x80 or
  // above, pass through unchanged.
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string MessageBoxLine(const DateTime& local, std::string_view kind, StringView title, StringView text,
                           std::string_view answer) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day,
                local.hour, local.minute, local.second);
  std::string line =
      std::string(stamp) + " " + std::string(kind) + " title=" + Quoted(title) + " text=" + Quoted(text);
  if (!answer.empty()) line += " answer=" + std::string(answer);
  return line + "\n";
}

}  // namespace plumeta::adapters
