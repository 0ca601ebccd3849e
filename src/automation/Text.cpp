/*
 * Converts between the program's UTF-16 text and UTF-8 or ASCII bytes, and folds, matches and
 * replaces text using ASCII case only. Both converters alternate between two steps:
 * AppendAsciiBlocks copies runs of 16 all-ASCII units one to one, then the converter decodes one
 * code point by hand and hands back to the block copier at the next index. Malformed input never
 * stops a conversion; it yields U+FFFD and decoding resumes.
 */
#include "automation/Text.h"

#include <type_traits>

namespace plumeta {

namespace {

// Text is taken in blocks of this many units while a whole block is ASCII.
constexpr std::size_t kAsciiBlock = 16;

// Appends the ASCII blocks from `i` on, one to one, and returns where the first block with any
// other unit (or the last, shorter block) starts.
template <class To, class From>
std::size_t AppendAsciiBlocks(std::basic_string<To>& out, std::basic_string_view<From> text, std::size_t i) {
  using Unit = std::make_unsigned_t<From>;
  // Requires i <= text.size(), or the unsigned subtraction wraps; callers keep this by passing at
  // most one past the last unit they consumed.
  for (; text.size() - i >= kAsciiBlock; i += kAsciiBlock) {
    Unit any = 0;
    // OR-ing the units as unsigned values leaves a high bit in `any` if any unit of the block has
    // one; for char input the unsigned cast keeps bytes 0x80 and up from reading as negative.
    for (std::size_t k = 0; k < kAsciiBlock; ++k) any |= static_cast<Unit>(text[i + k]);
    if (any >= 0x80) break;
    To block[kAsciiBlock];
    for (std::size_t k = 0; k < kAsciiBlock; ++k) block[k] = static_cast<To>(text[i + k]);
    out.append(block, kAsciiBlock);
  }
  return i;
}

}  // namespace

std::string ToUtf8(StringView text) {
  std::string out;
  // One byte per unit is a lower bound, and exact for ASCII text.
  out.reserve(text.size());
  for (std::size_t i = AppendAsciiBlocks(out, text, 0); i < text.size();
       i = AppendAsciiBlocks(out, text, i + 1)) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i below
      // consumes the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

String FromUtf8(std::string_view utf8) {
  String out;
  // Units never outnumber bytes: a 4-byte sequence yields 2 units and every other case at most 1
  // unit per byte, so this reserve suffices.
  out.reserve(utf8.size());
  std::size_t i = AppendAsciiBlocks(out, utf8, 0);
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    // Bounds are checked first, so a sequence cut off by the end falls to the invalid path: U+FFFD
    // with len 1.
    auto cont = [&](std::size_t k) {
      return i + k < utf8.size() && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]) & 0x3Fu; };
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
      cp = ((b0 & 0x1Fu) << 6) | bits(1);
      len = 2;
      // Overlong forms such as C0 80 are replaced but still consume their whole length.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((b0 & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((b0 & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
      len = 4;
      // Leads F5 to F7 build values above 0x10FFFF and are replaced here; leads F8 and up, and
      // stray continuation bytes, match no branch and yield one U+FFFD each.
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // Example: 0x1F600 - 0x10000 = 0xF600 splits into 0xD800 + 0x3D and 0xDC00 + 0x200.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i = AppendAsciiBlocks(out, utf8, i + len);
  }
  return out;
}

String FromAscii(std::string_view ascii) {
  String out;
  out.reserve(ascii.size());
  // Every byte is widened as unsigned, so bytes 0x80 to 0xFF become U+0080 to U+00FF.
  for (char c : ascii) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

String DecimalText(std::int64_t value) { return FromAscii(std::to_string(value)); }

static char16_t UpperAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool EqualsIgnoreCase(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

bool MatchesWildcard(StringView name, StringView pattern) {
  // Greedy matching with one backtrack point: linear in practice, never
  // recursive.
  std::size_t n = 0, p = 0;
  std::size_t star = StringView::npos, star_n = 0;
  while (n < name.size()) {
    // A '*' in the name is never matched literally, since a pattern '*' always goes to the next
    // branch.
    if (p < pattern.size() && (pattern[p] == u'?' || UpperAscii(pattern[p]) == UpperAscii(name[n])) &&
        pattern[p] != u'*') {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_n = n;
    } else if (star != StringView::npos) {
      // On a mismatch the last star absorbs one more name unit and matching resumes after it.
      // Example: "ab.txt" against "*.txt" retries at n = 1, then 2, where ".txt" matches to the
      // end.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

String ToUpperAscii(StringView text) {
  String out(text);
  for (auto& c : out) c = UpperAscii(c);
  return out;
}

String ReplaceAll(StringView text, StringView what, StringView with) {
  // Without this guard find would return `at` for an empty `what` and the loop would never
  // advance.
  if (what.empty()) return String(text);
  String out;
  out.reserve(text.size());
  std::size_t at = 0;
  // The search resumes past each match, so matches never overlap: "aaa" with "aa" replaced by "b"
  // gives "ba".
  for (std::size_t found; (found = text.find(what, at)) != StringView::npos; at = found + what.size()) {
    out.append(text.substr(at, found - at));
    out.append(with);
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace plumeta
