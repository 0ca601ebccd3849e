/*
 * Parses Windows-style paths and matches file names against wildcard patterns. A path counts as
 * Windows-style when it starts with a drive letter and colon or with a backslash. Parse lowercases
 * the drive letter, splits at either slash and resolves the . and .. parts. Letters compare
 * without regard to ASCII case.
 */
#include "adapters/linux/formats/DrivePath.h"

namespace plumeta::adapters {
namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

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
    // A .. above the root is dropped, so C:\..\a gives the parts {a}.
    if (part == u"..") {
      if (!out.parts.empty()) out.parts.pop_back();
    } else if (!part.empty() && part != u".") {
      out.parts.push_back(part);
    }
    part.clear();
  };
  for (char16_t c : path) {
    // A NUL anywhere makes the whole path unparsable.
    if (c == 0) return std::nullopt;
    if (c == u'\\' || c == u'/')
      flush();
    else
      part.push_back(c);
  }
  flush();
  return out;
}

bool MatchesWildcard(StringView name, StringView pattern) {
  // Greedy matching with one backtrack point: linear in practice, never
  // recursive.
  std::size_t n = 0, p = 0;
  std::size_t star = StringView::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || Fold(pattern[p]) == Fold(name[n])) &&
        pattern[p] != u'*') {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_n = n;
    } else if (star != StringView::npos) {
      // On a mismatch, the last * takes one more name character. For "*c" against "abc", matching
      // retries from b, then from c, and then succeeds.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace plumeta::adapters
