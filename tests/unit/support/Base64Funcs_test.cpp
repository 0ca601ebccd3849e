/*
 * Tests a Base64 module whose functions take the program's globals and report errors as message
 * boxes on a fake platform, where the tests read them back as text. Encoding takes a ByteArray
 * with any lower bound; Base64Encode returns a Variant, and Base64Encode2 a String of the first
 * count elements. Decoding keeps going after bad input, and each report names its procedure and
 * statement number. The fast decoder is checked against DecodeStepByStep on random texts, report
 * for report. The last tests cover the lazily built maps and the one-byte-per-character string
 * conversions.
 */
#include "support/Base64Funcs.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fakes/FakePlatform.h"
#include "helpers/Base64Reference.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {
namespace {

using Box = fakes::RecordingMessageBoxes::Box;

// A text whose length is not a multiple of 4 is reported once, at statement 40, and is then
// decoded anyway.
const String kLengthError =
    u"ERROR #-2147221504 Base64Funcs:Base64Decode:40 Length of Base64 encoded input string is not "
    u"a multiple of 4.";
// A bad character's report at a given statement, such as Illegal(260) for a line break inside a
// group.
String Illegal(int statement) {
  return u"ERROR #-2147221504 Base64Funcs:Base64Decode:" + DecimalText(statement) +
         u" Illegal character in Base64 encoded data.";
}
// A run-time error's report, such as RunTime(6, 270, u"Overflow") for error 6 at statement 270.
String RunTime(int number, int statement, StringView description) {
  return u"ERROR #" + DecimalText(number) + u" Base64Funcs:Base64Decode:" + DecimalText(statement) + u" " +
         String(description);
}

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Each test gets a fresh fake platform and globals, so the recorded boxes start empty. The
// constructor gives the globals a Log bound to those same globals.
class Base64Test : public ::testing::Test {
 protected:
  Base64Test() { globals.g_Log = std::make_shared<Log>(globals); }

  // Keeps only the bytes, dropping the array's lower bound and whether it is allocated.
  std::vector<std::uint8_t> Decode(StringView text) { return Base64Decode(globals, text).Bytes(); }
  // std::get throws if the Variant does not hold a String, so an Empty result fails the test.
  String Encode(std::vector<std::uint8_t> bytes) {
    Variant v = Base64Encode(globals, ByteArray(std::move(bytes)));
    return std::get<String>(v);
  }

  fakes::FakePlatform fake;
  // The second argument becomes the title of every message box, as the report test checks.
  GlobalVars globals{fake.platform, u"PlumetaZEVDevice2018_2"};
};

// Each vector is checked both ways. Decoding yields an allocated array with lower bound 0, even
// for the empty text.
TEST_F(Base64Test, Rfc4648VectorsBothWays) {
  struct Case {
    std::string_view bytes;
    StringView text;
  };
  for (const Case& c : {Case{"", u""}, Case{"f", u"Zg=="}, Case{"fo", u"Zm8="}, Case{"foo", u"Zm9v"},
                        Case{"foob", u"Zm9vYg=="}, Case{"fooba", u"Zm9vYmE="}, Case{"foobar", u"Zm9vYmFy"}}) {
    EXPECT_EQ(Encode(Bytes(c.bytes)), c.text) << c.bytes;
    const ByteArray decoded = Base64Decode(globals, c.text);
    EXPECT_TRUE(decoded.IsAllocated());
    EXPECT_EQ(decoded.LBound(), 0);
    EXPECT_EQ(decoded.Bytes(), Bytes(c.bytes)) << c.bytes;
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(Base64Test, EveryByteValueRoundTripsWithoutLineBreaksAtTheEncodedLength) {
  for (std::size_t n : {1u, 2u, 3u, 255u, 256u, 257u, 5000u}) {
    std::vector<std::uint8_t> bytes(n);
    // Since 7 is odd, each run of 256 values of k covers every byte value, and k / 256 shifts the
    // next run by one.
    for (std::size_t k = 0; k < n; ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + k / 256);
    const String text = Encode(bytes);
    // Four characters per started group of three bytes: n = 257 gives 344. Nothing outside the
    // alphabet and "=" is allowed, so no line breaks either.
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(text.find_first_not_of(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              String::npos);
    // n % 3 == 1 gives two pads starting at size - 2, and n % 3 == 2 gives one pad at size - 1.
    // For n = 1, "Zg==" has its first "=" at 2.
    EXPECT_EQ(text.find(u'='), n % 3 == 0 ? String::npos : text.size() - (3 - n % 3));
    EXPECT_EQ(Decode(text), bytes) << n;
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// Whole texts, from short ones up to those that run the vector loops many times, with each
// lower bound and with counts short of the array.
TEST_F(Base64Test, EncodeMatchesTheReferenceEncoder) {
  struct Case {
    std::size_t size;
    std::int32_t lower_bound;
    std::int32_t count;  // for Base64Encode2
  };
  // The sizes fall on both sides of 48 and 96 and reach past a megabyte. Lower bounds other than
  // zero, and counts one short of the size, check that Base64Encode2 counts from the lower bound.
  const Case cases[] = {
      {1, 0, 1},   {2, 0, 2},      {4, 0, 4},       {5, 7, 5},         {47, 0, 47},
      {48, 0, 48}, {49, -3, 49},   {50, 0, 49},     {95, 1, 94},       {96, 0, 96},
      {97, 0, 97}, {1000, 0, 999}, {4099, 2, 4098}, {65537, 0, 65537}, {1050054, 0, 1050054}};
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(c.size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    const ByteArray array(bytes, c.lower_bound);
    EXPECT_EQ(std::get<String>(Base64Encode(globals, array)),
              testing_support::ReferenceBase64(bytes.data(), bytes.size()))
        << c.size;
    EXPECT_EQ(Base64Encode2(globals, array, c.count),
              testing_support::ReferenceBase64(bytes.data(), static_cast<std::size_t>(c.count)))
        << c.size << " count " << c.count;
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(Base64Test, EncodeCountsFromTheLowerBound) {
  // Four bytes starting at index 5: a count of 2 encodes only "fo".
  const ByteArray from_five(Bytes("foob"), 5);
  EXPECT_EQ(std::get<String>(Base64Encode(globals, from_five)), u"Zm9vYg==");
  EXPECT_EQ(Base64Encode2(globals, from_five, 2), u"Zm8=");
  // An upper bound below the lower one gives an empty array, which encodes to the empty text
  // without a report.
  EXPECT_EQ(std::get<String>(Base64Encode(globals, ByteArray::WithBounds(3, 2))), u"");
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// A never-allocated array yields an Empty Variant with a report at statement 10. Counts above the
// size (4 of 3) or below zero yield "" with a report at statement 40.
TEST_F(Base64Test, EncodeReportsANeverAllocatedArrayAndABadCount) {
  EXPECT_TRUE(IsEmpty(Base64Encode(globals, ByteArray())));
  EXPECT_EQ(Base64Encode2(globals, ByteArray(Bytes("foo")), 4), u"");
  EXPECT_EQ(Base64Encode2(globals, ByteArray(Bytes("foo")), -1), u"");
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{u"ERROR #9 Base64Funcs:Base64Encode:10 Subscript out of range",
                                 u"ERROR #9 Base64Funcs:Base64Encode2:40 Subscript out of range",
                                 u"ERROR #9 Base64Funcs:Base64Encode2:40 Subscript out of range"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, Box::kWarning);
  EXPECT_EQ(fake.boxes.boxes[0].title, u"PlumetaZEVDevice2018_2");
}

TEST_F(Base64Test, EveryTrailingPadIsDropped) {
  // Any number of trailing "=" is dropped. "====" gives an empty but still allocated array.
  EXPECT_EQ(Decode(u"Zm9v===="), Bytes("foo"));
  EXPECT_EQ(Decode(u"Zm9vYg======"), Bytes("foob"));
  EXPECT_EQ(Decode(u"===="), Bytes(""));
  EXPECT_TRUE(Base64Decode(globals, u"").IsAllocated());
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(Base64Test, UnpaddedTextReportsTheLengthOnceAndStillDecodes) {
  struct Case {
    StringView text;
    std::string_view bytes;
  };
  // The texts have lengths 6, 7, 3, 2 and 7. Each is reported once and then decoded as if it were
  // padded.
  for (const Case& c : {Case{u"Zm9vYg", "foob"}, Case{u"Zm9vYmE", "fooba"}, Case{u"Zm8", "fo"},
                        Case{u"==", ""}, Case{u"Zm9vYg=", "foob"}}) {
    // Clearing before each case keeps one case's reports from counting in the next.
    fake.boxes.boxes.clear();
    EXPECT_EQ(Decode(c.text), Bytes(c.bytes)) << ToUtf8(c.text);
    EXPECT_EQ(fake.boxes.Texts(), std::vector<String>{kLengthError}) << ToUtf8(c.text);
  }
}

// Each failing step is reported and skipped; the values it would have set
// keep those of the previous group.
TEST_F(Base64Test, BadCharactersAreReportedStepByStepAndDecodingGoesOn) {
  struct Case {
    StringView text;
    std::vector<std::uint8_t> bytes;
    std::vector<String> reports;
  };
  const std::vector<Case> cases = {
      // A line break inside a group: one report, and 3n / 4 bytes all the same.
      {u"Zm\n9vYmE", {'f', 127, 253, 189, 137, 132}, {Illegal(260)}},
      // A line break first in its group: its value 255 also overflows the first byte,
      // which keeps the previous group's.
      {u"Zm9v\nYmE", {'f', 'o', 'o', 'f', 137, 132}, {Illegal(260), RunTime(6, 270, u"Overflow")}},
      // Above U+00FF: the "?" that stands for it is not in the alphabet.
      {u"Zm9vY\u20ACFy", {'f', 'o', 'o', 111, 241, 'r'}, {Illegal(260)}},
      // U+0080 to U+00FF: reported at 200, then the table has no entry for it
      // and the previous group's value stays.
      {u"Zm9vY\u00E9Fy",
       {'f', 'o', 'o', 'b', 'a', 'r'},
       {Illegal(200), RunTime(9, 230, u"Subscript out of range")}},
      // A single character: the second read runs past the end, and so does the write.
      {u"Z",
       {},
       {kLengthError, RunTime(9, 160, u"Subscript out of range"), Illegal(260),
        RunTime(9, 300, u"Subscript out of range")}},
      // "=" inside the text: only the last "=" is padding, and 3 * 7 / 4 bytes come out.
      {u"Zg==Zm8=", {'f', 63, 255, 'f', 'o'}, {Illegal(260)}},
  };
  for (const Case& c : cases) {
    fake.boxes.boxes.clear();
    // Decoding never stops early, so every case yields both bytes and reports, in the order they
    // occurred.
    const ByteArray out = Base64Decode(globals, c.text);
    EXPECT_EQ(out.Bytes(), c.bytes) << ToUtf8(c.text);
    EXPECT_EQ(fake.boxes.Texts(), c.reports) << ToUtf8(c.text);
  }
}

TEST_F(Base64Test, FastDecodingAgreesWithTheStepByStepDecoder) {
  // Beyond the alphabet, the pieces cover a pad, whitespace, a character in U+0080 to U+00FF and
  // one above U+00FF, which reach the decoder's error paths.
  const StringView pieces[] = {u"A", u"Z", u"a",  u"z", u"0",      u"9",     u"+",
                               u"/", u"=", u"\n", u" ", u"\u00E9", u"\u20AC"};
  std::mt19937 random(20261214);
  // 400 random texts of 0 to 13 characters, so lengths that are and are not multiples of 4 both
  // occur.
  for (int round = 0; round < 400; ++round) {
    String text;
    const int length = static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) {
      // Mostly alphabet characters, so that many texts decode cleanly.
      const std::size_t pick = random() % 4 == 0 ? random() % std::size(pieces) : random() % 8;
      text += pieces[pick];
    }
    fake.boxes.boxes.clear();
    const ByteArray fast = Base64Decode(globals, text);
    const std::vector<String> fast_reports = fake.boxes.Texts();
    fake.boxes.boxes.clear();
    const ByteArray slow = Base64Funcs::DecodeStepByStep(globals, text);
    EXPECT_EQ(fast, slow) << ToUtf8(text);
    // The reports must match in text and order, not just in the resulting bytes.
    EXPECT_EQ(fast_reports, fake.boxes.Texts()) << ToUtf8(text);
  }
}

// The maps are built on first use, and a later Init leaves encoding working.
TEST_F(Base64Test, TheMapsAreReadyAfterFirstUse) {
  Encode(Bytes("x"));
  EXPECT_TRUE(Base64Funcs::MapsReady());
  Base64Funcs::Init(globals);
  EXPECT_EQ(Encode(Bytes("foobar")), u"Zm9vYmFy");
}

TEST_F(Base64Test, OneBytePerCharacter) {
  // Each UTF-16 unit becomes one byte: U+20AC, above U+00FF, becomes 63 ("?") and U+00FF becomes
  // 255.
  EXPECT_EQ(ConvertStringToBytes(globals, u"a\u20ACb\u00FF").Bytes(),
            (std::vector<std::uint8_t>{'a', 63, 'b', 255}));
  EXPECT_TRUE(ConvertStringToBytes(globals, u"").IsAllocated());
  EXPECT_EQ(ConvertStringToBytes(globals, u"").size(), 0u);
  // The length argument keeps the leading U+0000 in the expected String.
  EXPECT_EQ(ConvertBytesToString(globals, ByteArray({0, 255})), String(u"\u0000\u00FF", 2));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

}  // namespace
}  // namespace plumeta
