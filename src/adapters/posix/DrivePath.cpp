/*
 * Turns a Windows path string into a lower-case drive letter and a list of names, folding "." and
 * ".." while splitting, and tells whether a string starts the way a Windows path does.
 */
#include "adapters/posix/DrivePath.h"

namespace plumeta::adapters {
namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Upper-cases ASCII letters only; Parse uses it to get the drive letter, e.g. "d:" gives 'D' - 'A'
// + 'a' = 'd'.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

bool DrivePath::LooksLikeWindowsPath(StringView path) {
  return (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':') || (!path.empty() && path[0] == u'\\');
}

std::optional<DrivePath> DrivePath::Parse(StringView path) {
  DrivePath out;
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':') {
    out.drive = static_cast<char>(Fold(path[0]) - u'A' + 'a');
    path.remove_prefix(2);
  }
  String part;
  auto flush = [&] {
    // ".." with no names left is dropped, so "\..\X" gives just ["X"].
    if (part == u"..") {
      if (!out.parts.empty()) out.parts.pop_back();
    } else if (!part.empty() && part != u".") {
      out.parts.push_back(part);
    }
    part.clear();
  };
  for (char16_t c : path) {
    // One NUL anywhere rejects the whole path rather than cutting it short.
    if (c == 0) return std::nullopt;
    if (c == u'\\' || c == u'/')
      flush();
    else
      part.push_back(c);
  }
  flush();
  return out;
}

}  // namespace plumeta::adapters
