#include "adapters/linux/ink/PenDataText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "adapters/linux/ink/InkError.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

using ::testing::HasSubstr;

TEST(PenDataTextTest, BothFormsRoundTripAndStayPrintableOnOneLine) {
  const Signature sig = testing::SampleSignature();
  for (int mode : {0, 1, 7}) {
    SCOPED_TRACE(mode);
    const std::string text = EncodePenData(sig, mode);
    for (char c : text) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "character " << int(c);
    EXPECT_EQ(DecodePenData(text), sig);
  }
}

TEST(PenDataTextTest, PlainFormIsTheDocumentedLayout) {
  Signature sig;
  sig.logical_width = 100;
  sig.logical_height = 50;
  sig.strokes = {Stroke{{{1, 2, 0}, {3, 4, 8}}}, Stroke{{{-5, 6, 16}}}};
  EXPECT_EQ(EncodePenData(sig, 0), "PZ1;100;50;0;2;2:1,2,0/3,4,8;1:-5,6,16");
  EXPECT_EQ(EncodePenData(Signature{}, 0), "PZ1;0;0;0;0");
}

TEST(PenDataTextTest, CompactFormIsMuchShorterForRealInk) {
  const Signature sig = testing::WavySignature(2000);
  const std::string plain = EncodePenData(sig, 0);
  const std::string compact = EncodePenData(sig, 1);
  EXPECT_EQ(compact.rfind("PZ1;2000;600;1;20;", 0), 0u);
  EXPECT_LT(compact.size() * 2, plain.size());
  EXPECT_EQ(DecodePenData(compact), sig);
}

TEST(PenDataTextTest, EmptyTextIsAnEmptySignature) {
  const Signature sig = DecodePenData("");
  EXPECT_TRUE(sig.Empty());
  EXPECT_EQ(sig.PointCount(), 0);
  EXPECT_EQ(testing::SampleSignature().PointCount(), 7);
}

TEST(PenDataTextTest, MalformedTextIsRefusedWithAClearReason) {
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"hello", "no \"PZ\" header"},
      {"PZE1:AAAA", "the text is encrypted"},
      {"PZ2;100;50;0;0", "version 2 is not supported"},
      {"PZ1;100;50;0", "expected ';'"},
      {"PZ1;100;50;2;0", "bad compression mode"},
      {"PZ1;1000001;50;0;0", "bad logical width"},
      {"PZ1;-1;50;0;0", "bad logical width"},
      {"PZ1;100;50;0;1", "stroke count exceeds the text"},
      {"PZ1;100;50;0;2;1:1,2,3", "expected ';' before a stroke"},
      {"PZ1;100;50;0;1;1:1,2,3;", "unexpected text after the last stroke"},
      {"PZ1;100;50;0;1;9:1,2,3", "point count exceeds the text"},
      {"PZ1;100;50;0;1;1:1,2,3/4,5,6", "unexpected text"},
      {"PZ1;100;50;0;1;2:1,2,3 4,5,6", "expected '/'"},
      {"PZ1;100;50;0;1;1:1000001,2,3", "bad x"},
      {"PZ1;100;50;0;1;1:1,2,-3", "bad time"},
      {"PZ1;100;50;0;1;1:1,2,99999999999", "bad time"},
      {"PZ1;100;50;0;1;1:+1,2,3", "bad x"},
      {"PZ1;100;50;0;1;1:1,,3", "bad y"},
      {"PZ1;100;50;1;1;1:00", "truncated"},
      {"PZ1;100;50;1;1;1:00;", "bad character in compact point"},
      {"PZ1;100;50;1;1;1:WWWWWWWWW", "compact number too long"},
      {"PZ1;100;50;1;1;1:____V00", "outside the coordinate limit"},
      {"PZ1;100;50;1;1;1:003", "time out of range"},  // zig-zag 3 is -2
      {"PZ1;100;50;0;65537", "bad stroke count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      DecodePenData(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const InkError& e) {
      EXPECT_THAT(e.what(), HasSubstr("pen data: "));
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
}

TEST(PenDataTextTest, EveryTruncationOfAValidTextIsRefused) {
  for (int mode : {0, 1}) {
    const std::string text = EncodePenData(testing::SampleSignature(), mode);
    for (std::size_t n = 1; n < text.size(); ++n) {
      EXPECT_THROW(DecodePenData(text.substr(0, n)), InkError) << mode << " " << text.substr(0, n);
    }
  }
}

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
  Signature most;
  most.strokes.resize(kMaxStrokes);
  EXPECT_EQ(DecodePenData(EncodePenData(most, 1)), most);
}

}  // namespace
}  // namespace plumeta::ink
