/*
 * Reads and writes registry export text for one root key. Parse decodes the bytes and splits them
 * into lines, then checks the header. It replays key lines through Ensure and RemoveKey and value
 * lines through Key::Set and Key::Remove, handing back the hive only when every line passed. Keys
 * and values live in vectors of optional slots, with an index from folded names to slot numbers.
 * Removal empties a slot rather than erasing it, so other slot numbers stay valid and Keys and
 * Serialize keep creation order. Serialize writes UTF-16LE text with its mark.
 */
#include "formats/RegFile.h"

#include <cstdio>
#include <iterator>

namespace plumeta::adapters {
namespace {

// Indexed by byte minus 0x80 for bytes 0x80 to 0x9F when Decode falls back to one character per
// byte.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// ASCII a to z and the units 0xE0 to 0xFE other than 0xF7 move down by 0x20, so 0xE9 folds to
// 0xC9; every other unit, 0xFF included, stays as it is.
char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  return c;
}

// The name in the form that the indexes compare: case folded.
String Folded(StringView name) {
  String out(name);
  for (char16_t& c : out) c = Fold(c);
  return out;
}

// The index form of a key path: each folded part after a backslash, so that
// the keys below a path are those whose form starts with its form and "\\".
String FoldedPath(const std::vector<String>& path) {
  // For {"Software", "ab"} the form is \SOFTWARE\AB; an empty path gives an empty form.
  String out;
  for (const String& part : path) {
    out.push_back(u'\\');
    for (char16_t c : part) out.push_back(Fold(c));
  }
  return out;
}

// Accepts only lead bytes 0x00-0x7F, 0xC2-0xDF, 0xE0-0xEF and 0xF0-0xF4, each followed by its
// count of 10xxxxxx continuation bytes. "C3 A9" passes, while "C0 80" or a sequence cut off at the
// end fails and sends Decode to its byte fallback.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    if (c < 0x80)
      extra = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      extra = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      extra = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      extra = 3;
    else
      return false;
    if (extra > 0 && i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// Decodes the file's bytes; false for UTF-16 text we do not read.
bool Decode(std::string_view bytes, String& text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // A UTF-16LE mark: the rest is read as little-endian pairs, and an odd byte count refuses the
  // whole file.
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    if (bytes.size() % 2 != 0) return false;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(byte(i) | (byte(i + 1) << 8)));
    }
    return true;
  }
  // A big-endian mark is refused rather than misread as single bytes.
  if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) return false;
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    text = FromUtf8(bytes.substr(3));
    return true;
  }
  // Unmarked text is taken as UTF-8 only when all of it is valid; otherwise each byte becomes one
  // unit, with 0x80 to 0x9F going through the table.
  if (IsValidUtf8(bytes)) {
    text = FromUtf8(bytes);
    return true;
  }
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = byte(i);
    text.push_back(c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : static_cast<char16_t>(c));
  }
  return true;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

StringView Trim(StringView s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A case-blind prefix test, so "DWORD:" and "Hex" are accepted as well as lower case.
bool StartsWithFolded(StringView s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  return SameRegistryName(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads a quoted text with \\ and \" escapes starting at s[0] == '"'; sets
// `used` to the characters consumed. False when the closing quote is missing.
bool ReadQuoted(StringView s, String& out, std::size_t& used) {
  out.clear();
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) {
      out.push_back(s[++i]);
    } else if (c == u'"') {
      used = i + 1;
      return true;
    } else {
      out.push_back(c);
    }
  }
  return false;
}

// Parses comma-separated bytes of one or two hex digits each, with blanks allowed around them and
// one trailing comma. "0a, ff," gives 0A FF and empty text gives no bytes, while "1,,2" or "100"
// fails.
bool ReadHexList(StringView s, std::vector<std::uint8_t>& out) {
  out.clear();
  s = Trim(s);
  if (s.empty()) return true;
  if (s.back() == u',') s.remove_suffix(1);
  while (true) {
    const auto comma = s.find(u',');
    const StringView token = Trim(s.substr(0, comma));
    if (token.empty() || token.size() > 2) return false;
    int value = 0;
    for (char16_t c : token) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      value = value * 16 + d;
    }
    out.push_back(static_cast<std::uint8_t>(value));
    if (comma == StringView::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

void AppendUtf16Le(std::vector<std::uint8_t>& out, StringView text) {
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
}

// CR, LF and CR LF each end a line, with the pair counting once. A last line without an end is
// kept, and empty text gives no lines: "a\r\n\nb" gives "a", "" and "b".
std::vector<StringView> SplitLines(StringView text) {
  std::vector<StringView> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Puts a backslash before each backslash and quote, the two escapes that ReadQuoted undoes.
String Escape(StringView text) {
  String out;
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  return out;
}

// Whether REG_SZ data can be written as a quoted text: whole UTF-16 units,
// one terminating NUL and no line break.
bool IsPlainText(const std::vector<std::uint8_t>& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return false;
  // The loop stops before the terminator, so a NUL, CR or LF anywhere else rules out the quoted
  // form; 61 00 62 00 00 00 passes.
  for (std::size_t i = 0; i + 2 < data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0 || c == u'\r' || c == u'\n') return false;
  }
  return true;
}

}  // namespace

std::vector<String> SplitKeyPath(StringView path) {
  std::vector<String> parts;
  String part;
  for (char16_t c : path) {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

bool SameRegistryName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

RegFile::RegFile(String root_name) : root_name_(std::move(root_name)) {}

// Any failure returns at once with a 1-based line number and a reason, and the hive is not handed
// back. The hive built so far is moved into the result only after the last line.
RegFileParseResult RegFile::Parse(std::string_view bytes, const String& root_name) {
  RegFileParseResult result;
  String text;
  if (!Decode(bytes, text)) {
    result.error =
        "the file is UTF-16 text of a kind that is not read "
        "(big-endian or odd length)";
    return result;
  }
  RegFile hive(root_name);
  const std::vector<StringView> lines = SplitLines(text);
  bool header_seen = false;
  Key* current = nullptr;
  bool in_removed_key = false;
  auto fail = [&](std::size_t index, const char* why) {
    result.line = static_cast<int>(index + 1);
    result.error = why;
    return result;
  };
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const StringView line = Trim(lines[n]);
    if (line.empty()) continue;
    // Blank lines may come before the header, but a comment there fails, since ; is only skipped
    // after the header.
    if (!header_seen) {
      if (line != u"Windows Registry Editor Version 5.00" && line != u"REGEDIT4") {
        return fail(n, "the first line is not \"Windows Registry Editor Version 5.00\"");
      }
      header_seen = true;
      continue;
    }
    if (line.front() == u';') continue;
    if (line.front() == u'[') {
      // The last ] ends the path, so a ] inside a name is kept, and only blanks may follow it.
      const auto close = line.rfind(u']');
      if (close == StringView::npos || !Trim(line.substr(close + 1)).empty()) {
        return fail(n, "a key line does not end in ]");
      }
      StringView inner = line.substr(1, close - 1);
      const bool remove = !inner.empty() && inner.front() == u'-';
      if (remove) inner.remove_prefix(1);
      std::vector<String> parts = SplitKeyPath(inner);
      // The first part must name this file's root in any case. It is dropped so that stored paths
      // are relative to the root, and [Root] alone gives an empty path.
      if (parts.empty() || !SameRegistryName(parts.front(), root_name)) {
        return fail(n, "a key line names another root key");
      }
      parts.erase(parts.begin());
      if (parts.size() > kMaxDepth) return fail(n, "a key is nested deeper than 512 levels");
      // A [-key] removes the key and every key below it. Later value lines are still checked for
      // errors but are applied to nothing until the next key line.
      if (remove) {
        hive.RemoveKey(parts);
        current = nullptr;
        in_removed_key = true;
      } else {
        bool created = false;
        current = &hive.Ensure(parts, created);
        in_removed_key = false;
      }
      continue;
    }
    if (line.front() != u'"' && line.front() != u'@') return fail(n, "a line is neither a key nor a value");
    if (!current && !in_removed_key) return fail(n, "a value comes before any key line");
    String name;
    // For an @ line the value name stays empty and parsing resumes after the @.
    std::size_t used = 1;
    if (line.front() == u'"' && !ReadQuoted(line, name, used))
      return fail(n, "a value name lacks its closing quote");
    StringView rest = Trim(line.substr(used));
    if (rest.empty() || rest.front() != u'=') return fail(n, "a value name is not followed by =");
    rest = Trim(rest.substr(1));
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    bool remove_value = false;
    if (!rest.empty() && rest.front() == u'"') {
      String value;
      if (!ReadQuoted(rest, value, used) || !Trim(rest.substr(used)).empty()) {
        return fail(n, "a text value is not one quoted text");
      }
      // Type 1 data is the text as UTF-16LE plus a two-byte terminator.
      type = 1;
      AppendUtf16Le(data, value);
      data.push_back(0);
      data.push_back(0);
    } else if (rest == u"-") {
      remove_value = true;
    } else if (StartsWithFolded(rest, u"dword:")) {
      const StringView digits = rest.substr(6);
      // dword: takes 1 to 8 hex digits, stored little-endian: dword:1a gives 1A 00 00 00.
      if (digits.empty() || digits.size() > 8) return fail(n, "a dword value needs 1 to 8 hex digits");
      std::uint32_t v = 0;
      for (char16_t c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return fail(n, "a dword value needs 1 to 8 hex digits");
        v = v * 16 + static_cast<std::uint32_t>(d);
      }
      type = 4;
      for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    } else if (StartsWithFolded(rest, u"hex")) {
      StringView after = rest.substr(3);
      type = 3;
      // hex(...) needs 1 to 8 hex digits between the parentheses, so close lies from 2 to 9.
      // hex(7): gives type 7, and plain hex: gives type 3.
      if (!after.empty() && after.front() == u'(') {
        const auto close = after.find(u')');
        if (close == StringView::npos || close == 1 || close > 9) return fail(n, "a hex(type) is malformed");
        type = 0;
        for (char16_t c : after.substr(1, close - 1)) {
          const int d = HexDigit(c);
          if (d < 0) return fail(n, "a hex(type) is malformed");
          type = type * 16 + static_cast<std::uint32_t>(d);
        }
        after.remove_prefix(close + 1);
      }
      if (after.empty() || after.front() != u':') return fail(n, "a hex value lacks its colon");
      String list(after.substr(1));
      // A line ending in a backslash goes on in the next line.
      while (true) {
        while (!list.empty() && IsBlank(list.back())) list.pop_back();
        // Trailing blanks are cut first, so a backslash followed by spaces still continues the
        // line. n advances past each joined line, so a later failure reports the last of them.
        if (list.empty() || list.back() != u'\\' || n + 1 >= lines.size()) break;
        list.pop_back();
        list += Trim(lines[++n]);
      }
      // A backslash on the file's last line, with nothing left to join, is dropped.
      if (!list.empty() && list.back() == u'\\') list.pop_back();
      if (!ReadHexList(list, data)) return fail(n, "a hex value holds something other than bytes");
    } else {
      return fail(n, "a value has data of an unknown form");
    }
    if (in_removed_key) continue;
    if (remove_value) {
      current->Remove(name);
    } else {
      current->Set(name, type, std::move(data));
    }
  }
  result.hive = std::move(hive);
  return result;
}

std::vector<std::uint8_t> RegFile::Serialize() const {
  // Output follows slot order, the order in which keys and values were first created; removed
  // slots are skipped.
  String text = u"Windows Registry Editor Version 5.00\r\n\r\n";
  for (const std::optional<Key>& key : keys_) {
    if (!key) continue;
    text += u"[";
    text += root_name_;
    for (const String& part : key->path) {
      text += u'\\';
      text += part;
    }
    text += u"]\r\n";
    for (const Value* entry : key->Values()) {
      const Value& value = *entry;
      String line;
      if (value.name.empty()) {
        line = u"@";
      } else {
        line = u"\"";
        line += Escape(value.name);
        line += u"\"";
      }
      line += u"=";
      // Text that passes IsPlainText is written quoted without its terminator; any other type 1
      // data falls through to hex(1).
      if (value.type == 1 && IsPlainText(value.data)) {
        String s;
        for (std::size_t i = 0; i + 2 < value.data.size(); i += 2) {
          s.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
        }
        line += u"\"";
        line += Escape(s);
        line += u"\"";
      } else if (value.type == 4 && value.data.size() == 4) {
        char buf[16];
        const std::uint32_t v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                (static_cast<std::uint32_t>(value.data[3]) << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", v);
        line += FromAscii(buf);
      } else {
        char buf[24];
        if (value.type == 3)
          std::snprintf(buf, sizeof buf, "hex:");
        else
          std::snprintf(buf, sizeof buf, "hex(%x):", value.type);
        line += FromAscii(buf);
        // width counts the units on the current output line, starting with the name and the hex
        // prefix. After a comma that takes it past 76, the line breaks with a backslash and
        // continues indented by two spaces, which Parse joins again.
        std::size_t width = line.size();
        for (std::size_t i = 0; i < value.data.size(); ++i) {
          std::snprintf(buf, sizeof buf, "%02x", value.data[i]);
          line += FromAscii(buf);
          width += 2;
          if (i + 1 < value.data.size()) {
            line += u",";
            ++width;
            if (width > 76) {
              line += u"\\\r\n  ";
              width = 2;
            }
          }
        }
      }
      text += line;
      text += u"\r\n";
    }
    text += u"\r\n";
  }
  std::vector<std::uint8_t> out{0xFF, 0xFE};
  AppendUtf16Le(out, text);
  return out;
}

// Returns the live values in slot order; index_ holds one entry per live value, so its size is the
// exact count.
std::vector<const RegFile::Value*> RegFile::Key::Values() const {
  std::vector<const Value*> out;
  out.reserve(index_.size());
  for (const std::optional<Value>& slot : slots_) {
    if (slot) out.push_back(&*slot);
  }
  return out;
}

const RegFile::Value* RegFile::Key::Find(StringView name) const {
  const auto it = index_.find(Folded(name));
  return it == index_.end() ? nullptr : &*slots_[it->second];
}

// A new folded name takes the next slot and keeps its spelling. A name equal to an existing one
// apart from case replaces only the type and data, so the first spelling stays.
void RegFile::Key::Set(StringView name, std::uint32_t type, std::vector<std::uint8_t> data) {
  const auto [it, inserted] = index_.try_emplace(Folded(name), slots_.size());
  if (inserted) {
    slots_.emplace_back(Value{String(name), type, std::move(data)});
    return;
  }
  Value& value = *slots_[it->second];
  value.type = type;
  value.data = std::move(data);
}

// The slot is emptied, not erased, so the slot numbers that index_ holds for other values stay
// correct.
bool RegFile::Key::Remove(StringView name) {
  const auto it = index_.find(Folded(name));
  if (it == index_.end()) return false;
  slots_[it->second].reset();
  index_.erase(it);
  return true;
}

const RegFile::Key* RegFile::FindKey(const std::vector<String>& path) const {
  const auto it = index_.find(FoldedPath(path));
  return it == index_.end() ? nullptr : &*keys_[it->second];
}

RegFile::Key* RegFile::FindKey(const std::vector<String>& path) {
  return const_cast<Key*>(static_cast<const RegFile*>(this)->FindKey(path));
}

// Creates the key and any missing keys above it, then returns the key; created tells whether
// anything was added.
RegFile::Key& RegFile::Ensure(const std::vector<String>& path, bool& created) {
  created = false;
  const String folded = FoldedPath(path);
  if (const auto it = index_.find(folded); it != index_.end()) return *keys_[it->second];
  // Where each level's form ends; a key that exists has every key above it,
  // so the search goes up from the key to the deepest one that exists.
  std::vector<std::size_t> ends;
  ends.reserve(path.size());
  // For {A, B, C} the form is \A\B\C and ends is 2, 4, 6. If only \A exists, have goes from 2 down
  // to 1, then \A\B and \A\B\C are added, and the last one added is the key.
  for (std::size_t i = 1; i < folded.size(); ++i) {
    if (folded[i] == u'\\') ends.push_back(i);
  }
  ends.push_back(folded.size());
  std::size_t have = path.size() - (path.empty() ? 0 : 1);  // levels that exist
  while (have > 0 && index_.find(StringView(folded).substr(0, ends[have - 1])) == index_.end()) --have;
  // An empty path is the root key itself, with an empty form; it is added only here, not as a
  // parent of other keys.
  if (path.empty()) {
    index_.emplace(folded, keys_.size());
    keys_.emplace_back(Key({}));
  }
  for (std::size_t level = have; level < path.size(); ++level) {
    index_.emplace(folded.substr(0, ends[level]), keys_.size());
    keys_.emplace_back(
        Key(std::vector<String>(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level) + 1)));
  }
  created = true;
  return *keys_.back();
}

// True only when at least one key was added.
bool RegFile::CreateKey(const std::vector<String>& path) {
  bool created = false;
  Ensure(path, created);
  return created;
}

const RegFile::Value* RegFile::FindValue(const Key& key, StringView name) { return key.Find(name); }

void RegFile::SetValue(Key& key, StringView name, std::uint32_t type, std::vector<std::uint8_t> data) {
  key.Set(name, type, std::move(data));
}

void RegFile::RemoveKey(const std::vector<String>& path) {
  const String folded = FoldedPath(path);
  // Each dropped key's slot is emptied before its index entries go, which keeps the other slot
  // numbers valid.
  auto drop = [&](auto from, auto to) {
    for (auto it = from; it != to; ++it) keys_[it->second].reset();
    index_.erase(from, to);
  };
  // The keys below: every form from folded + "\\" up to folded + "]" ("]"
  // follows "\\"), since no name holds a backslash.
  drop(index_.lower_bound(folded + u'\\'), index_.lower_bound(folded + u']'));
  if (const auto it = index_.find(folded); it != index_.end()) drop(it, std::next(it));
}

// Returns the live keys in creation order, the order in which Serialize writes them.
std::vector<const RegFile::Key*> RegFile::Keys() const {
  std::vector<const Key*> out;
  out.reserve(index_.size());
  for (const std::optional<Key>& key : keys_) {
    if (key) out.push_back(&*key);
  }
  return out;
}

}  // namespace plumeta::adapters
