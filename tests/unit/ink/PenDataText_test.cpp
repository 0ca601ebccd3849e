/*
 * Tests EncodePenData and DecodePenData on the plain decimal form (mode 0) and the compact form
 * (mode 1). The header carries the version, logical width and height, mode and stroke count, each
 * followed by ';'. Every stroke is then its point count, a colon and its points. The tests pin
 * exact texts both ways, compare long output with the reference writer, require compact text to be
 * under half the plain length, and check the reader's exact error messages and offsets. They also
 * require every truncation to fail and the writer to throw on values the reader would refuse.
 */
#include "ink/PenDataText.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/PenDataReference.h"
#include "ink/InkError.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

// Mode 7 is round-tripped too, though its layout is not pinned here.
TEST(PenDataTextTest, BothFormsRoundTripAndStayPrintableOnOneLine) {
  const Signature sig = testing::SampleSignature();
  for (int mode : {0, 1, 7}) {
    SCOPED_TRACE(mode);
    const std::string text = EncodePenData(sig, mode);
    // The range 0x20 to 0x7E rules out newlines and every control byte; a signed char above 0x7F
    // is negative and also fails.
    for (char c : text) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "character " << int(c);
    EXPECT_EQ(DecodePenData(text), sig);
  }
}

TEST(PenDataTextTest, BothFormsAreTheDocumentedLayout) {
  Signature small;
  small.logical_width = 100;
  small.logical_height = 50;
  // In mode 0 this reads as PZ1, width 100, height 50, mode 0 and 2 strokes, then "2:" with the
  // triples x,y,time joined by '/', a ';' and the one-point stroke "1:-5,6,16".
  small.strokes = {Stroke{{{1, 2, 0}, {3, 4, 8}}}, Stroke{{{-5, 6, 16}}}};
  // The limits, and a stroke without points.
  Signature extreme;
  // Height stays 0, time 2147483647 is the largest int32, and the empty stroke is written as "0:"
  // with nothing after the colon.
  extreme.logical_width = kMaxLogicalSize;
  extreme.strokes = {
      Stroke{{{-kMaxCoordinate, kMaxCoordinate, 2147483647}, {kMaxCoordinate, -kMaxCoordinate, 0}}},
      Stroke{}};
  const struct {
    const Signature* sig;
    int mode;
    const char* text;
  } cases[] = {
      {&small, 0, "PZ1;100;50;0;2;2:1,2,0/3,4,8;1:-5,6,16"},
      {&small, 1, "PZ1;100;50;1;2;2:24044G;1:F4G"},
      {&extreme, 0, "PZ1;1000000;0;0;2;2:-1000000,1000000,2147483647/1000000,-1000000,0;0:"},
      {&extreme, 1, "PZ1;1000000;0;1;2;2:_ZXz1WaXz1@_____3WeYw3_dYw3z_____3;0:"},
  };
  // Each text must both come out of the writer and decode back to the same signature, so the
  // layout is fixed in both directions.
  for (const auto& c : cases) {
    EXPECT_EQ(EncodePenData(*c.sig, c.mode), c.text);
    EXPECT_EQ(DecodePenData(c.text), *c.sig) << c.text;
  }
  // With no strokes the text ends at the stroke count, with no trailing ';'.
  EXPECT_EQ(EncodePenData(Signature{}, 0), "PZ1;0;0;0;0");
}

// Long texts cross the writer's inner buffer many times; both forms are checked against the
// plainest writer.
TEST(PenDataTextTest, LongTextsMatchTheReferenceWriter) {
  // 20000 points in 200 strokes of 100.
  const Signature sig = testing::WavySignature(20000);
  for (int mode : {0, 1}) {
    EXPECT_EQ(EncodePenData(sig, mode), testing_support::ReferencePenDataText(sig, mode)) << mode;
  }
}

TEST(PenDataTextTest, CompactFormIsMuchShorterForRealInk) {
  const Signature sig = testing::WavySignature(2000);
  const std::string plain = EncodePenData(sig, 0);
  const std::string compact = EncodePenData(sig, 1);
  // rfind at position 0 is a starts-with check: 2000 points in strokes of 100 give 20 strokes.
  EXPECT_EQ(compact.rfind("PZ1;2000;600;1;20;", 0), 0u);
  EXPECT_LT(compact.size() * 2, plain.size());
  EXPECT_EQ(DecodePenData(compact), sig);
}

TEST(PenDataTextTest, EmptyTextIsAnEmptySignature) {
  const Signature sig = DecodePenData("");
  // Empty text is accepted as an empty signature, not refused.
  EXPECT_TRUE(sig.Empty());
  EXPECT_EQ(sig.PointCount(), 0);
  // PointCount sums every stroke's points: 4 + 1 + 2 + 0 = 7 in the fixture.
  EXPECT_EQ(testing::SampleSignature().PointCount(), 7);
}

TEST(PenDataTextTest, MalformedTextIsRefusedWithAClearReasonAndItsOffset) {
  // Offsets are 0-based indexes into the text. "PZ1;100;50;0" is 12 characters long, so the
  // missing ';' after the mode is reported at 12, its end. The width field starts at 4, and in
  // "PZ1;100;50;0;65537" the count starts at 13.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"hello", "pen data: not a pen-data text (no \"PZ\" header) at offset 0"},
      {"PZE1:AAAA",
       "pen data: the text is encrypted (\"PZE1:\"); it opens only with its key under encryption mode 2"},
      {"PZ2;100;50;0;0", "pen data: version 2 is not supported"},
      {"PZ1;100;50;0", "pen data: expected ';' at offset 12"},
      {"PZ1;100;50;2;0", "pen data: bad compression mode at offset 11"},
      {"PZ1;1000001;50;0;0", "pen data: bad logical width at offset 4"},
      {"PZ1;-1;50;0;0", "pen data: bad logical width at offset 4"},
      {"PZ1;100;50;0;1", "pen data: stroke count exceeds the text at offset 14"},
      {"PZ1;100;50;0;2;1:1,2,3", "pen data: expected ';' before a stroke at offset 22"},
      {"PZ1;100;50;0;1;1:1,2,3;", "pen data: unexpected text after the last stroke at offset 22"},
      {"PZ1;100;50;0;1;9:1,2,3", "pen data: point count exceeds the text at offset 16"},
      {"PZ1;100;50;0;1;1:1,2,3/4,5,6", "pen data: unexpected text after the last stroke at offset 22"},
      {"PZ1;100;50;0;1;2:1,2,3 4,5,6", "pen data: expected '/' between points at offset 22"},
      {"PZ1;100;50;0;1;1:1000001,2,3", "pen data: bad x at offset 17"},
      {"PZ1;100;50;0;1;1:1,2,-3", "pen data: bad time at offset 21"},
      {"PZ1;100;50;0;1;1:1,2,99999999999", "pen data: bad time at offset 31"},
      {"PZ1;100;50;0;1;1:+1,2,3", "pen data: bad x at offset 17"},
      {"PZ1;100;50;0;1;1:1,,3", "pen data: bad y at offset 19"},
      {"PZ1;100;50;1;1;1:00", "pen data: truncated compact point at offset 19"},
      {"PZ1;100;50;1;1;1:00;", "pen data: bad character in compact point at offset 19"},
      {"PZ1;100;50;1;1;1:WWWWWWWWW", "pen data: compact number too long at offset 24"},
      {"PZ1;100;50;1;1;1:____V00", "pen data: point outside the coordinate limit at offset 24"},
      {"PZ1;100;50;1;1;1:003", "pen data: point time out of range at offset 20"},  // zig-zag 3 is -2
      {"PZ1;100;50;0;65537", "pen data: bad stroke count at offset 13"},
  };
  // A case that decodes is a failure. The message is compared in full, and an exception of another
  // type escapes and fails the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      DecodePenData(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const InkError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// n starts at 1 because the empty prefix is the valid empty signature.
TEST(PenDataTextTest, EveryTruncationOfAValidTextIsRefused) {
  for (int mode : {0, 1}) {
    const std::string text = EncodePenData(testing::SampleSignature(), mode);
    for (std::size_t n = 1; n < text.size(); ++n) {
      EXPECT_THROW(DecodePenData(text.substr(0, n)), InkError) << mode << " " << text.substr(0, n);
    }
  }
}

// Each signature breaks one limit by one unit: a coordinate, a time below zero, the logical width
// and the stroke count. Both modes must throw.
TEST(PenDataTextTest, WriterRefusesWhatTheReaderWouldRefuse) {
  Signature far;
  far.strokes.push_back(Stroke{{{kMaxCoordinate + 1, 0, 0}}});
  Signature backwards;
  backwards.strokes.push_back(Stroke{{{0, 0, -1}}});
  Signature wide;
  wide.logical_width = kMaxLogicalSize + 1;
  Signature many;
  many.strokes.resize(kMaxStrokes + 1);
  for (const Signature* sig : {&far, &backwards, &wide, &many}) {
    for (int mode : {0, 1}) EXPECT_THROW(EncodePenData(*sig, mode), InkError);
  }
  // Exactly kMaxStrokes empty strokes are accepted and round trip, so the stroke limit is
  // inclusive.
  Signature most;
  most.strokes.resize(kMaxStrokes);
  EXPECT_EQ(DecodePenData(EncodePenData(most, 1)), most);
}

}  // namespace
}  // namespace plumeta::ink
