/*
 * Checks that RegFile turns regedit export text into a hive of keys and values, and writes it
 * back. The parser is fed ANSI or UTF-8 bytes, UTF-8 with a byte-order mark, and UTF-16LE with a
 * byte-order mark. It must apply key and value removals, merge repeated keys without regard to
 * case, cap key depth, and reject bad lines with their line number. Serialize must write UTF-16LE
 * regedit text that parses back to the same bytes. The helpers build expected data and look up
 * values, and the last test covers key path splitting and name comparison.
 */
#include "formats/RegFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumeta::adapters {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the data a string value holds: each UTF-16 unit low byte first, then a two-byte
// terminator, so u"ab" gives 61,00,62,00,00,00.
Bytes Sz(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// The UTF-16LE form (with byte-order mark) of a UTF-8 text.
std::string AsRegeditExport(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  // Unlike Sz, no terminator is added, since this is file text and not value data.
  for (char16_t c : FromUtf8(utf8)) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// EXPECT rather than ASSERT, so a parse failure reports its line and error while the test goes on;
// an empty hive is returned then, so later lookups yield null instead of dereferencing nothing.
RegFile ParseOk(const std::string& bytes) {
  RegFileParseResult r = RegFile::Parse(bytes, u"HKEY_LOCAL_MACHINE");
  EXPECT_TRUE(r.hive) << "line " << r.line << ": " << r.error;
  return r.hive ? *r.hive : RegFile(u"HKEY_LOCAL_MACHINE");
}

// Yields null both when the key and when the value is missing, so a failed lookup does not say
// which one was absent.
const RegFile::Value* ValueAt(const RegFile& f, std::vector<String> path, std::u16string_view name) {
  const RegFile::Key* k = f.FindKey(path);
  return k ? RegFile::FindValue(*k, name) : nullptr;
}

// One key holding each value form: escaped backslashes and quotes, a dword, the default value
// written @, hex data continued after a backslash, hex(2) and hex(7) typed bytes, empty hex data
// and a comment line.
const std::string kSample =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties]"
    "\r\n"
    "\"LogFilePath\"=\"C:\\\\Tavex\\\\Temp\\\\\"\r\n"
    "\"LogEnabled\"=dword:00000001\r\n"
    "\"Quote\"=\"say \\\"hi\\\"\"\r\n"
    "@=\"default\"\r\n"
    "\"Bin\"=hex:41,00,42,00,\\\r\n"
    "  43,00\r\n"
    "\"Expand\"=hex(2):25,00,54,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Empty\"=hex:\r\n"
    "; a comment\r\n"
    "\r\n";

TEST(RegFileParse, ReadsEveryValueForm) {
  // The same text as plain bytes, as UTF-16LE and behind a UTF-8 byte-order mark must give the
  // same hive.
  for (const std::string& bytes :
       {kSample, AsRegeditExport(kSample), std::string("\xEF\xBB\xBF") + kSample}) {
    const RegFile f = ParseOk(bytes);
    // Spelled in other cases than in the file, as is "logfilepath" below, so key and value lookups
    // must ignore case.
    const std::vector<String> key{u"software", u"TAVEX", u"PlumetaZEVDevice2018", u"properties"};
    struct Case {
      std::u16string_view name;
      std::uint32_t type;
      Bytes data;
    } cases[] = {
        {u"logfilepath", 1, Sz(u"C:\\Tavex\\Temp\\")},
        {u"LogEnabled", 4, {1, 0, 0, 0}},
        {u"Quote", 1, Sz(u"say \"hi\"")},
        {u"", 1, Sz(u"default")},
        {u"Bin", 3, {0x41, 0, 0x42, 0, 0x43, 0}},
        {u"Expand", 2, {0x25, 0, 0x54, 0, 0, 0}},
        {u"Multi", 7, {0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0}},
        {u"Empty", 3, {}},
    };
    // Strings are unescaped and stored as UTF-16 with a terminator (type 1), dword:00000001
    // becomes 1,0,0,0 (type 4), and hex(N) keeps its bytes as given under type N.
    for (const Case& c : cases) {
      const RegFile::Value* v = ValueAt(f, key, c.name);
      ASSERT_NE(v, nullptr) << ToUtf8(c.name);
      EXPECT_EQ(v->type, c.type) << ToUtf8(c.name);
      EXPECT_EQ(v->data, c.data) << ToUtf8(c.name);
    }
    // Every key above the named one exists too.
    EXPECT_NE(f.FindKey({u"SOFTWARE", u"Tavex"}), nullptr);
  }
}

// A backslash ends a hex line even with blanks and tabs after it or a bare LF; at the end of the
// file, or before an empty line, the data stops with what was read so far.
TEST(RegFileParse, HexDataGoesOnAfterABackslash) {
  const struct {
    const char* value_lines;
    Bytes data;
  } cases[] = {
      {"\"a\"=hex:01,\\  \t\n    02,03\n", {1, 2, 3}},
      {"\"a\"=hex:01,\\\r\n  02,\\\r\n  03\r\n\"b\"=\"x\"\r\n", {1, 2, 3}},
      {"\"a\"=hex:01,\\", {1}},
      {"\"a\"=hex:01,\\\n\n", {1}},
  };
  for (const auto& c : cases) {
    const RegFile f = ParseOk(std::string("Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n") +
                              c.value_lines);
    const RegFile::Value* v = ValueAt(f, {u"A"}, u"a");
    ASSERT_NE(v, nullptr) << c.value_lines;
    EXPECT_EQ(v->data, c.data) << c.value_lines;
  }
}

// 0xE9 followed by a space is no valid UTF-8, so the whole text is read as Windows-1252: 0xE9
// becomes U+00E9 and 0x80 becomes U+20AC. The older REGEDIT4 header is accepted too.
TEST(RegFileParse, ReadsEightBitTextAsWindows1252WhenItIsNotUtf8) {
  const RegFile f = ParseOk("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"Name\"=\"caf\xE9 \x80\"\n");
  const RegFile::Value* v = ValueAt(f, {u"K"}, u"name");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->data, Sz(u"caf\u00E9 \u20AC"));
}

// The third header names A again in other cases and merges into it: "X" replaces x and "y"=-
// removes y. The removal header drops A\Sub, and the value under it creates nothing.
TEST(RegFileParse, AppliesRemovalsAndMergesRepeatedKeys) {
  const RegFile f = ParseOk(
      "Windows Registry Editor Version 5.00\n"
      "[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"1\"\n\"y\"=\"2\"\n"
      "[HKEY_LOCAL_MACHINE\\a\\Sub]\n\"z\"=\"3\"\n"
      "[hkey_local_machine\\A]\n\"X\"=\"one\"\n\"y\"=-\n"
      "[-HKEY_LOCAL_MACHINE\\A\\SUB]\n\"ignored\"=\"under a removed key\"\n");
  ASSERT_NE(ValueAt(f, {u"A"}, u"x"), nullptr);
  EXPECT_EQ(ValueAt(f, {u"A"}, u"x")->data, Sz(u"one"));
  EXPECT_EQ(ValueAt(f, {u"A"}, u"y"), nullptr);
  EXPECT_EQ(f.FindKey({u"A", u"Sub"}), nullptr);
  // Only A is left: Sub is gone and the removed header made no key.
  EXPECT_EQ(f.Keys().size(), 1u);
}

// Removal must match whole path parts: A!, AB and A]B share A's text but survive, and so does the
// sibling b2, while B and its child C go.
TEST(RegFileParse, RemovingAKeyTakesItsSubtreeAndNoNeighbour) {
  const RegFile f = ParseOk(
      "Windows Registry Editor Version 5.00\n"
      "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n"
      "[HKEY_LOCAL_MACHINE\\A!]\n[HKEY_LOCAL_MACHINE\\AB]\n[HKEY_LOCAL_MACHINE\\A]B]\n"
      "[HKEY_LOCAL_MACHINE\\a\\b2]\n"
      "[-HKEY_LOCAL_MACHINE\\a\\B]\n"
      "[HKEY_LOCAL_MACHINE\\A\\B]\n\"back\"=\"again\"\n");
  // Keys() lists keys in creation order, parents made implicitly included, and each path is
  // spelled as in the header that made it.
  std::vector<std::vector<String>> paths;
  for (const RegFile::Key* k : f.Keys()) paths.push_back(k->path);
  // A re-created key goes to the end, like any new key.
  EXPECT_EQ(paths, (std::vector<std::vector<String>>{
                       {u"A"}, {u"A!"}, {u"AB"}, {u"A]B"}, {u"a", u"b2"}, {u"A", u"B"}}));
  EXPECT_EQ(f.FindKey({u"A", u"B", u"C"}), nullptr);
  // Found through other spellings of key and value name.
  ASSERT_NE(ValueAt(f, {u"a", u"b"}, u"BACK"), nullptr);

  // Removing the root itself empties the hive, though the root key held a default value.
  const RegFile none = ParseOk(
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n"
      "[HKEY_LOCAL_MACHINE]\n@=\"root\"\n[-HKEY_LOCAL_MACHINE]\n");
  EXPECT_TRUE(none.Keys().empty());
}

// Replacing a value keeps its place and first name ("X" updates x, which stays first); a removed
// value that comes back goes to the end, giving x, z, y.
TEST(RegFileParse, ValuesKeepTheirPlaceWhenReplacedAndRemovedOnesLeaveNone) {
  const RegFile f = ParseOk(
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n"
      "\"x\"=\"1\"\n\"y\"=\"2\"\n\"z\"=\"3\"\n\"Y\"=-\n\"X\"=\"one\"\n\"y\"=\"back\"\n");
  std::vector<String> names;
  for (const RegFile::Value* v : f.FindKey({u"A"})->Values()) names.push_back(v->name);
  EXPECT_EQ(names, (std::vector<String>{u"x", u"z", u"y"}));
  EXPECT_EQ(ValueAt(f, {u"A"}, u"x")->data, Sz(u"one"));
}

TEST(RegFileParse, KeysDeeperThan512LevelsAreRefused) {
  auto file = [](int levels, const char* open) {
    std::string line = open + std::string("HKEY_LOCAL_MACHINE");
    for (int i = 0; i < levels; ++i) line += "\\k";
    return "Windows Registry Editor Version 5.00\n\n" + line + "]\n";
  };
  // 512 levels give 512 keys: each level is its own key and the root is not counted.
  const RegFile f = ParseOk(file(512, "["));
  EXPECT_EQ(f.Keys().size(), 512u);
  for (const std::string& bytes : {file(513, "["), file(513, "[-")}) {
    const RegFileParseResult r = RegFile::Parse(bytes, u"HKEY_LOCAL_MACHINE");
    EXPECT_FALSE(r.hive);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(r.error, "a key is nested deeper than 512 levels");
  }
}

// Empty, blank-only and bare byte-order-mark input parse to an empty hive, so the header is
// required only when there is content.
TEST(RegFileParse, EmptyInputIsAnEmptyHive) {
  for (const std::string& bytes : {std::string(), std::string("\r\n  \n"), std::string("\xFF\xFE")}) {
    const RegFile f = ParseOk(bytes);
    EXPECT_TRUE(f.Keys().empty());
  }
}

// Covers a missing header, a value before any key, a foreign root, an unclosed bracket or quote, a
// missing =, trailing text, a dword of nine digits or non-hex, an empty or three-digit hex byte, a
// non-numeric hex type, an unknown type word and stray text.
TEST(RegFileParse, RejectsMalformedFilesWithTheLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"Hello\n", 1},
      {"Windows Registry Editor Version 5.00\n\"a\"=\"b\"\n", 2},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n", 2},
      {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X\n", 2},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a=\"b\"\n",
       3},
      {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\" "
       "\"b\"\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=\"b\" junk\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=dword:123456789\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=dword:xyz\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=hex:1,,2\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=hex:100\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=hex(q):00\n",
       3},
      {"Windows Registry Editor Version "
       "5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=word:1\n",
       3},
      {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\nstray "
       "text\n",
       3},
  };
  for (const Case& c : cases) {
    const RegFileParseResult r = RegFile::Parse(c.text, u"HKEY_LOCAL_MACHINE");
    EXPECT_FALSE(r.hive) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_FALSE(r.error.empty()) << c.text;
  }
  // A big-endian byte-order mark is refused.
  EXPECT_FALSE(RegFile::Parse("\xFE\xFF\x00W", u"HKEY_LOCAL_MACHINE").hive);  // UTF-16BE
  // UTF-16LE with a byte left over is refused.
  EXPECT_FALSE(RegFile::Parse("\xFF\xFEW", u"HKEY_LOCAL_MACHINE").hive);      // odd length
}

// Keys come out in order, the implicitly made SOFTWARE included, and values in the order set.
// Backslash and quote are escaped, the empty name is written @, a dword as eight lowercase hex
// digits, types 2 and 3 as hex(2): and hex:.
TEST(RegFileSerialize, WritesTheRegeditFormat) {
  RegFile f(u"HKEY_CURRENT_USER");
  f.CreateKey({u"SOFTWARE", u"Tavex"});
  RegFile::Key& k = *f.FindKey({u"SOFTWARE", u"Tavex"});
  RegFile::SetValue(k, u"Path", 1, Sz(u"C:\\A \"q\""));
  RegFile::SetValue(k, u"", 1, Sz(u"d"));
  RegFile::SetValue(k, u"Count", 4, {0xFF, 0xFF, 0xFF, 0xFF});
  RegFile::SetValue(k, u"Bin", 3, {0x01, 0xAB});
  RegFile::SetValue(k, u"Exp", 2, Sz(u"%T"));
  RegFile::SetValue(k, u"Lines", 1,
                    Sz(u"a\r\nb"));  // no quoted form can hold a line break
  // One byte is no whole UTF-16 unit, so this string too falls back to hex(1).
  RegFile::SetValue(k, u"Odd", 1, {0x41});
  const Bytes bytes = f.Serialize();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  String text;
  // Reads the output back as UTF-16LE after the two-byte mark.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  EXPECT_EQ(ToUtf8(text),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE]\r\n\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Tavex]\r\n"
            "\"Path\"=\"C:\\\\A \\\"q\\\"\"\r\n"
            "@=\"d\"\r\n"
            "\"Count\"=dword:ffffffff\r\n"
            "\"Bin\"=hex:01,ab\r\n"
            "\"Exp\"=hex(2):25,00,54,00,00,00\r\n"
            "\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
            "\"Odd\"=hex(1):41\r\n\r\n");
}

// Round-trips every type, including type 0, a qword, a dword of only two bytes and 700 bytes of
// binary, under a key whose name has brackets and non-Latin letters and a value name with quotes,
// = and a backslash.
TEST(RegFileSerialize, RoundTripsEveryTypeAndLongData) {
  RegFile f(u"HKEY_LOCAL_MACHINE");
  const std::vector<String> path{u"K", u"Caf\u00E9 [\u4E2D]"};
  f.CreateKey(path);
  Bytes long_binary;
  // i * 7 cut to a byte gives varied values over the whole range.
  for (int i = 0; i < 700; ++i) long_binary.push_back(static_cast<std::uint8_t>(i * 7));
  const struct {
    std::u16string_view name;
    std::uint32_t type;
    Bytes data;
  } values[] = {
      {u"sz", 1, Sz(u"\u00E9\u20AC\\\"x")},
      {u"dword", 4, {1, 2, 3, 4}},
      {u"short dword", 4, {1, 2}},
      {u"binary", 3, long_binary},
      {u"expand", 2, Sz(u"%PATH%")},
      {u"multi", 7, Sz(std::u16string_view(u"a\0b\0", 4))},
      {u"none", 0, {}},
      {u"qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"name \"with\" = and \\", 1, Sz(u"")},
  };
  for (const auto& v : values) RegFile::SetValue(*f.FindKey(path), v.name, v.type, v.data);
  // An empty path makes the root itself a key, so it can hold a value.
  f.CreateKey({});
  RegFile::SetValue(*f.FindKey({}), u"at root", 4, {9, 0, 0, 0});

  const Bytes once = f.Serialize();
  const RegFile back = ParseOk(std::string(once.begin(), once.end()));
  for (const auto& v : values) {
    const RegFile::Value* got = ValueAt(back, path, v.name);
    ASSERT_NE(got, nullptr) << ToUtf8(v.name);
    EXPECT_EQ(got->type, v.type) << ToUtf8(v.name);
    EXPECT_EQ(got->data, v.data) << ToUtf8(v.name);
  }
  ASSERT_NE(ValueAt(back, {}, u"AT ROOT"), nullptr);
  // Serializing the parsed hive gives the first output byte for byte, so the written form is a
  // fixed point.
  EXPECT_EQ(back.Serialize(), once);
  // Long data is wrapped into lines regedit reads, none wider than 80
  // characters.
  std::string narrow;
  // Keeps the low byte of each unit after the mark: one character per unit, enough to measure line
  // lengths.
  for (std::size_t i = 2; i < once.size(); i += 2) narrow.push_back(static_cast<char>(once[i]));
  std::size_t start = 0;
  while (start < narrow.size()) {
    // The output ends with CRLF, so each line, the last included, finds its end.
    const std::size_t end = narrow.find("\r\n", start);
    EXPECT_LE(end - start, 80u) << narrow.substr(start, end - start);
    start = end + 2;
  }
}

// Runs of backslashes, leading and trailing ones too, yield no empty parts. Name comparison folds
// accented letters as well, and keeps [ and { apart though their codes differ only in bit 0x20.
TEST(RegistryNames, SplitAtRunsOfBackslashesAndCompareWithoutCase) {
  EXPECT_EQ(SplitKeyPath(u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties"),
            (std::vector<String>{u"SOFTWARE", u"Tavex", u"PlumetaZEVDevice2018", u"Properties"}));
  EXPECT_EQ(SplitKeyPath(u"\\A\\\\\\B\\"), (std::vector<String>{u"A", u"B"}));
  EXPECT_TRUE(SplitKeyPath(u"").empty());
  EXPECT_TRUE(SameRegistryName(u"Properties", u"PROPERTIES"));
  EXPECT_TRUE(SameRegistryName(u"\u00E9t\u00E9", u"\u00C9T\u00C9"));
  EXPECT_FALSE(SameRegistryName(u"Prop", u"Props"));
  EXPECT_FALSE(SameRegistryName(u"[", u"{"));
}

}  // namespace
}  // namespace plumeta::adapters
