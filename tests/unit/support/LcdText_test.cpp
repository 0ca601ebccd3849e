/*
 * Tests the helpers that measure text on the pad's LCD, split 32-bit values into 16-bit halves and
 * take the next word off a string. The measuring tests use the fixture, so failures show up as
 * message boxes and log lines. The pure helpers run as plain tests.
 */
#include "support/LcdText.h"

#include "SupportFixture.h"
#include "fakes/FakePadControl.h"

namespace plumeta {
namespace {

using LcdTextTest = SupportFixture;

TEST_F(LcdTextTest, MeasuresWithTheFontSetOnThePad) {
  auto pad = std::make_shared<fakes::FakePadControl>();
  pad->char_width = 9;
  pad->LCDSetFont(14, 0, 0, 0, 0, 0, u"Arial");
  // Cleared after the font is set, so the call check below sees only the measuring calls.
  pad->ClearCalls();
  // The width comes from the fake's width per character: three characters at 9 each give 27. The
  // height is the font size, 14.
  EXPECT_EQ(TextWidthOnLCD(globals, pad, u"CLR"), 27);
  EXPECT_EQ(TextHeightOnLCD(globals, pad, u"CLR"), 14);
  // Each measurement asks the pad exactly once and does not set the font again.
  EXPECT_EQ(pad->Calls(),
            (std::vector<std::string>{"GetLCDStringSize(\"CLR\")", "GetLCDStringSize(\"CLR\")"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(LcdTextTest, FailuresShowAPlainBoxAndGiveZero) {
  ObjectRef missing;
  // A null object reference gives 0 and error 91 rather than failing the test.
  EXPECT_EQ(TextWidthOnLCD(globals, missing, u"x"), 0);
  auto pad = std::make_shared<fakes::FakePadControl>();
  pad->Fail("GetLCDStringSize", err::kNoSuchMember);
  EXPECT_EQ(TextHeightOnLCD(globals, pad, u"x"), 0);
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{
                u"ERROR #91 GlobalVars:TextWidthOnLCD:10 Object variable or With block variable not set",
                u"ERROR #438 GlobalVars:TextHeightOnLCD:10 Object doesn't support this property or method"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kPlain);
  // Plain-box failures are not logged, so the log stays empty and not even the header is written.
  EXPECT_TRUE(LogLines().empty());
}

TEST(LcdText, SixteenBitHalves) {
  struct Case {
    std::int32_t value, hi, lo;
  };
  // The halves are read as unsigned: -1 gives 65535 for both, and INT32_MIN gives 32768 high and 0
  // low.
  for (const Case& c : {Case{(14 << 16) | 100, 14, 100}, Case{(1 << 16) | 65535, 1, 65535},
                        Case{-1, 65535, 65535}, Case{0, 0, 0}, Case{INT32_MIN, 32768, 0}}) {
    EXPECT_EQ(Hi16BitsOfLong(c.value), c.hi) << c.value;
    EXPECT_EQ(Lo16BitsOfLong(c.value), c.lo) << c.value;
  }
}

TEST(LcdText, GrabNextWord) {
  struct Case {
    String text, word, rest;
  };
  // Leading spaces and tabs are skipped, and one separator after the word is removed, so the
  // second of two spaces stays. A newline does not count as a separator and stays at the front of
  // the rest.
  for (const Case& c : {Case{u"  one two", u"one", u"two"}, Case{u"one  two", u"one", u" two"},
                        Case{u"single", u"single", u""}, Case{u"", u"", u""}, Case{u" \t \t", u"", u""},
                        Case{u"word\nnext", u"word", u"\nnext"}, Case{u"\nnext", u"", u"\nnext"},
                        Case{u"a\tb", u"a", u"b"}}) {
    String text = c.text;
    EXPECT_EQ(GrabNextWord(text), c.word) << ToUtf8(c.text);
    EXPECT_EQ(text, c.rest) << ToUtf8(c.text);
  }
  EXPECT_EQ(TabStr(), u"\t");
  EXPECT_EQ(CrStr(), u"\r");
  EXPECT_EQ(LfStr(), u"\n");
}

}  // namespace
}  // namespace plumeta
