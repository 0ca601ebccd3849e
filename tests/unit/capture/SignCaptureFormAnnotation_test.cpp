// The annotation text: word wrapping, pages, the lines of a page and the buttons of a page.

#include <algorithm>

#include "LcdFixture.h"

namespace plumeta {
namespace {

class Annotation : public LcdFixture {
 protected:
  // Lays the buttons out on a width x height LCD and sets the annotation font.
  void Layout(std::int32_t width, std::int32_t height, std::int32_t font) {
    InitButtons(width, height);
    window->SetAnnotationFontHeight(font);
  }
  // A text of n short lines "l0", "l1", ...
  static String NumberedLines(int n) {
    String text;
    for (int i = 0; i < n; ++i) text += u"l" + DecimalText(i) + u"\n";
    return text;
  }
};

// Each row: the LCD, the font, the lines of the text, the LCD buttons, and the
// layout that results.
TEST_F(Annotation, LinesPerPageFollowTheLcdAndTheFont) {
  struct Row {
    std::int32_t width, height, font;
    int lines;
    bool buttons;
    bool multi;
    std::int16_t page_count, lines_per_page, line_count;
  };
  const Row rows[] = {
      {320, 240, 19, 6, true, false, 1, 0, 6},    // a single page holds 6 lines of step 18
      {320, 240, 19, 7, true, true, 1, 13, 7},    // one more: a text page of 13 lines
      {320, 240, 19, 26, true, true, 2, 13, 26},  // an exact multiple fills the last page
      {320, 240, 19, 27, true, true, 3, 13, 27},  // a remainder of one line
      {320, 240, 19, 20, false, false, 0, 0, 8},  // without buttons: cut after 8 lines
      {240, 64, 12, 3, true, false, 1, 0, 3},     // step 11: 3 on a single page
      {240, 64, 12, 4, true, true, 1, 5, 4},      // 5 on a text page
      {240, 64, 12, 11, true, true, 3, 5, 11},
      {240, 64, 12, 10, false, false, 0, 0, 3},  // 3 without buttons
  };
  for (const Row& r : rows) {
    globals.g_LcdButtonsEnabled = r.buttons;
    Layout(r.width, r.height, r.font);
    window->m_PageCount = 0;
    window->m_LinesPerPage = 0;
    window->m_Page = 2;
    window->SetAnnotation(NumberedLines(r.lines));
    const std::string what = std::to_string(r.height) + "/" + std::to_string(r.lines);
    EXPECT_EQ(window->m_LineHeight, r.font - 1) << what;
    EXPECT_EQ(window->m_MultiPage, r.multi) << what;
    EXPECT_EQ(window->m_PageCount, r.page_count) << what;
    EXPECT_EQ(window->m_LinesPerPage, r.lines_per_page) << what;
    EXPECT_EQ(window->m_LineCount, r.line_count) << what;
    EXPECT_EQ(window->m_Page, 0) << what;
    EXPECT_TRUE(BoxTexts().empty()) << what;
  }
}

TEST_F(Annotation, LayoutSetsTheFontAndMeasuresCandidateLines) {
  Layout(320, 240, 19);
  window->SetAnnotation(u"ab cd");
  EXPECT_EQ(pad->Calls(), (Strings{"LCDSetFont(19,0,0,0,0,0,\"Arial\")", "GetLCDStringSize(\"ab\")",
                                   "GetLCDStringSize(\"ab cd\")"}));
  EXPECT_EQ(Lines(), Strings{"ab cd"});
}

TEST_F(Annotation, AnEmptyTextOrAPadWithoutLcdKeepsThePage) {
  Layout(320, 240, 19);
  window->SetAnnotation(NumberedLines(30));
  window->m_Page = 1;
  window->SetAnnotation(u"");
  EXPECT_EQ(window->m_LineCount, 0);
  EXPECT_FALSE(window->m_MultiPage);
  EXPECT_EQ(window->m_Page, 1);
  EXPECT_EQ(window->m_PageCount, 3);
  EXPECT_TRUE(window->OnSigningPage());
  globals.g_HasLcd = false;
  window->SetAnnotation(u"text");
  EXPECT_EQ(window->m_LineCount, 0);
  Forget();
  window->ShowAnnotation();
  EXPECT_EQ(pad->Calls(), (Strings{"LcdInkMode=2", "LCDSetFont(19,0,0,0,0,0,\"Arial\")"}));
}

// Each row: a text and the lines it wraps into (35 characters fit the signing area).
TEST_F(Annotation, LineBreaksTabsAndBlanks) {
  const struct {
    const char16_t* text;
    Strings lines;
  } rows[] = {
      {u"a\r\nb", {"a", "b"}},
      {u"a\n\rb", {"a", "b"}},
      {u"a\rb", {"a", "b"}},
      {u"a\nb", {"a", "b"}},
      {u"a\r\n\r\nb", {"a", "", "b"}},
      {u"a\n\nb", {"a", "", "b"}},
      {u"a\r\rb", {"a", "", "b"}},
      {u"a\n", {"a"}},
      {u"a\n\n", {"a", ""}},
      {u"\na", {"", "a"}},
      {u"a\tb", {"a b"}},
      {u"a  \t  b", {"a b"}},
      {u"   a", {"a"}},
      {u"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd", {"aaaaaaaaaa bbbbbbbbbb cccccccccc", "dddddddddd"}},
      {u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yy", {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "yy"}},  // 35 fit
      {u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\nyy", {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "yy"}},
  };
  Layout(320, 240, 19);
  for (const auto& r : rows) {
    window->SetAnnotation(r.text);
    EXPECT_EQ(Lines(), r.lines) << ToUtf8(r.text);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// A word wider than the line takes as much of a line as fits, at least one
// character, and goes on with the rest: the layout ends for every width.
TEST_F(Annotation, AWordWiderThanTheLineIsSplitAndTheLayoutEnds) {
  const String word(200, u'w');
  const struct {
    std::int32_t width;
    String text;
    std::size_t lines;
    std::size_t first;
  } rows[] = {
      {286, word, 6, 35},  // 5 lines of 35 and 25 left
      {0, word, 200, 1},   // nothing fits: one character a line
      {-5, u"ab", 2, 1},   // a negative width as well
      {286, u"ab " + word, 7, 2},
  };
  Layout(320, 240, 19);
  for (const auto& r : rows) {
    window->m_SigAreaWidth = r.width;
    window->SetAnnotation(r.text);
    const Strings lines = Lines();
    ASSERT_EQ(lines.size(), r.lines) << r.width;
    EXPECT_EQ(lines[0].size(), r.first) << r.width;
    std::string joined;
    for (const auto& l : lines) joined += l;
    std::string expected = ToUtf8(r.text);
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    EXPECT_EQ(joined, expected) << r.width;
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// A long word is split as a shorter one is: the longest part that fits, never
// between the halves of a surrogate pair; whole when it fits.
TEST_F(Annotation, ALongWordIsSplitWhereAShortOneWouldBe) {
  const String pair = u"\U0001F58A";
  const struct {
    std::int32_t width;
    String text;
    Strings lines;
  } rows[] = {
      {2000, String(100, u'w'), {std::string(100, 'w')}},  // fits whole
      {2000, u"ab " + String(100, u'w'), {"ab " + std::string(100, 'w')}},
      {400, u"ab " + String(100, u'w'), {"ab", std::string(50, 'w'), std::string(50, 'w')}},
      {286,
       String(34, u'w') + pair + String(70, u'w'),  // 35 fit: the pair goes to the next line
       {std::string(34, 'w'), "\xF0\x9F\x96\x8A" + std::string(33, 'w'), std::string(35, 'w'),
        std::string(2, 'w')}},
      {286, String(70, u'w') + u"\nab", {std::string(35, 'w'), std::string(35, 'w'), "ab"}},
  };
  Layout(320, 240, 19);
  for (const auto& r : rows) {
    window->m_SigAreaWidth = r.width;
    window->SetAnnotation(r.text);
    EXPECT_EQ(Lines(), r.lines) << r.width << " " << ToUtf8(r.text);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// Laying out one long word measures texts about as long as the lines it
// fills, not the rest of the word for each line: the work grows with the
// text, not with its square.
TEST_F(Annotation, ALongWordIsMeasuredInPartsAboutAsLongAsItsLines) {
  Layout(320, 240, 19);
  window->m_SigAreaWidth = 286;  // 35 characters a line
  const std::size_t size = 5000;
  Forget();
  window->SetAnnotation(String(size, u'w'));
  ASSERT_EQ(window->m_LineCount, 143);
  std::size_t measured = 0, longest = 0;
  for (const auto& call : CallsOf({"GetLCDStringSize("})) {
    measured += call.size();
    longest = std::max(longest, call.size());
  }
  EXPECT_LT(measured, 10 * size);
  EXPECT_LT(longest, 200u);
}

// A long text is laid out with fewer measurements, into the same lines: a text of many
// paragraphs wraps as each paragraph (with its line feed) does on its own, for
// words of every length, runs of blanks and tabs, a word wider than the line and lines of one
// word; and the measuring stays about one text per line, not one per word.
TEST_F(Annotation, ALongTextWrapsAsItsParagraphsDoAlone) {
  Layout(320, 240, 19);
  String text;
  std::vector<String> paragraphs;
  std::uint32_t state = 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (text.size() < 20000) {
    String paragraph;
    for (std::uint32_t words = 1 + next() % 30; words > 0; --words) {
      const std::uint32_t kind = next() % 50;
      const std::size_t letters = kind == 0 ? 40 + next() % 60 : kind == 1 ? 0 : 1 + next() % 9;
      paragraph += String(letters, static_cast<char16_t>(u'a' + next() % 26));
      paragraph += kind == 2 ? u"  \t " : u" ";
    }
    paragraphs.push_back(paragraph + u"\n");
    text += paragraphs.back();
  }
  for (const std::int32_t width : {286, 40, 1000}) {
    SCOPED_TRACE(width);
    window->m_SigAreaWidth = width;
    Strings expected;
    for (const String& paragraph : paragraphs) {
      window->SetAnnotation(paragraph);
      const Strings lines = Lines();
      expected.insert(expected.end(), lines.begin(), lines.end());
    }
    Forget();
    window->SetAnnotation(text);
    EXPECT_EQ(Lines(), expected);
    EXPECT_LT(CallsOf({"GetLCDStringSize("}).size(), 4 * expected.size() + 100);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Annotation, BeforeTheButtonLayoutTheAreaHasNoWidthAndEachCharacterTakesALine) {
  std::int32_t font = 19;
  window->SetAnnotationFontHeight(font);
  window->SetAnnotation(u"ok go");
  EXPECT_EQ(Lines(), (Strings{"o", "k", "g", "o"}));
}

TEST_F(Annotation, MoreThan32767LinesStopAtTheLimitWithOneReport) {
  globals.g_LcdButtonsEnabled = false;
  Layout(320, 240, 19);
  window->m_SigAreaWidth = 1000;
  window->SetAnnotation(String(40000, u'\n'));
  EXPECT_EQ(window->m_AnnotationLines.size(), 32767u);
  EXPECT_EQ(PlainBoxes(), Strings{"ERROR #6 SignCaptureForm:AddAnnotationLine:20 Overflow"});
  EXPECT_EQ(window->m_LineCount, 8);  // then cut to what the LCD shows
}

TEST_F(Annotation, ALineHeightOfZeroIsDivisionByZeroNotAFault) {
  for (const bool buttons : {true, false}) {
    globals.g_LcdButtonsEnabled = buttons;
    Layout(320, 240, 1);
    window->SetAnnotation(u"a\nb");
    EXPECT_EQ(PlainBoxes(), Strings{std::string("ERROR #11 SignCaptureForm:Annotation:") +
                                    (buttons ? "100" : "90") + " Division by zero"});
    EXPECT_EQ(window->m_LineCount, 2);
    EXPECT_FALSE(window->m_MultiPage);
  }
}

TEST_F(Annotation, ShowAnnotationWritesTheLinesOfTheCurrentPage) {
  Layout(320, 240, 19);
  window->SetAnnotation(NumberedLines(27));
  Forget();
  auto lines_written = [&] {
    Strings out;
    for (const auto& c : CallsOf({"#103"})) out.push_back(c);
    return out;
  };
  window->ShowAnnotationPageZero();
  EXPECT_EQ(pad->Calls().front(), "LcdInkMode=2");
  EXPECT_EQ(pad->Calls()[1], "LCDSetFont(19,0,0,0,0,0,\"Arial\")");
  ASSERT_EQ(lines_written().size(), 13u);
  EXPECT_EQ(lines_written()[0], "#103(0,3,34,0,0,0,0,\"l0\")");
  EXPECT_EQ(lines_written()[12], "#103(0,3,34,216,0,0,0,\"l12\")");
  Forget();
  window->m_Page = 2;  // the last text page holds the one remaining line
  window->ShowAnnotation();
  EXPECT_EQ(lines_written(), Strings{"#103(0,3,34,0,0,0,0,\"l26\")"});
  EXPECT_EQ(NewLogMessages(), (Strings{">>LCDWriteString(Dest=0 Mode=3 X=34 Y=0 XSize=0 YSize=0 Text=l26",
                                       "  <<LCDWriteString LcdClear=False"}));
  Forget();
  window->m_Page = 3;  // the signing page shows no text
  window->ShowAnnotation();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_TRUE(window->OnSigningPage());
}

TEST_F(Annotation, ASinglePageWritesEveryLine) {
  Layout(320, 240, 19);
  window->SetAnnotation(u"one\ntwo");
  Forget();
  window->ShowAnnotation();
  EXPECT_EQ(pad->Calls(), (Strings{"LcdInkMode=2", "LCDSetFont(19,0,0,0,0,0,\"Arial\")",
                                   "#103(0,3,34,0,0,0,0,\"one\")", "#103(0,3,34,18,0,0,0,\"two\")"}));
  EXPECT_FALSE(globals.g_LcdClear);
}

TEST_F(Annotation, AFailingPadCallIsReportedAndTheLinesStillFollow) {
  Layout(320, 240, 19);
  window->SetAnnotation(u"one");
  pad->Fail("LcdInkMode", 5);
  window->ShowAnnotation();
  EXPECT_EQ(PlainBoxes(),
            Strings{"ERROR #5 SignCaptureForm:DisplayTextOnLCD:30 Invalid procedure call or argument"});
  EXPECT_EQ(CallsOf({"#103"}), Strings{"#103(0,3,34,0,0,0,0,\"one\")"});
}

const Strings kShowNextOnPageZero = {
    "LcdInkMode=2",
    "KeyPadClearHotSpotList()",
    "KeyPadClearHotSpotList()",
    "KeyPadClearHotSpotList()",
    "LCDSetFont(19,0,0,0,0,0,\"Courier New\")",
    "LCDWriteFile(1,0,0,86,18,21,0,\"\")",
    "LCDWriteFile(1,1,0,88,18,17,0,\"\")",
    "LCDWriteFile(1,1,0,86,18,21,0,\"\")",
    "#103(1,3,1,87,18,21,0,\"->\")",
    "KeyPadAddHotSpot(3,1,0,86,18,21)",
    "#105(3,0,86,18,21)",
    "SetLcdInkArea(0,0,1,1)",
    "SetSigningArea(1,0,0,1,1)",
};

TEST_F(Annotation, OnTheFirstTextPageThePadSeesOnlyTheNextButtonAndNoSigning) {
  Layout(320, 240, 19);
  window->SetAnnotation(NumberedLines(27));
  Forget();
  window->ShowButtons();
  EXPECT_EQ(pad->Calls(), kShowNextOnPageZero);
}

// Each row: the layout and page, the buttons then shown ("CLR", "OK ", "<-",
// "->") and whether signing is open.
TEST_F(Annotation, ShowButtonsByLayoutAndPage) {
  const struct {
    const char* what;
    int lines;
    std::int16_t page;
    bool clear, ok, prev, next, signing;
  } rows[] = {
      {"single page", 3, 0, true, true, false, false, true},
      {"page 0", 27, 0, false, false, false, true, false},
      {"middle page", 27, 1, false, false, true, true, false},
      {"last text page", 27, 2, false, false, true, true, false},
      {"signing page", 27, 3, true, true, true, false, true},
  };
  Layout(320, 240, 19);
  for (const auto& r : rows) {
    window->SetAnnotation(NumberedLines(r.lines));
    window->LCDButtonShow(15);
    window->m_Page = r.page;
    Forget();
    window->ShowButtons();
    EXPECT_EQ(window->m_BtnClear->Visible(), r.clear) << r.what;
    EXPECT_EQ(window->m_BtnOk->Visible(), r.ok) << r.what;
    EXPECT_EQ(window->m_BtnPrev->Visible(), r.prev) << r.what;
    EXPECT_EQ(window->m_BtnNext->Visible(), r.next) << r.what;
    EXPECT_EQ(ButtonsInTable(), r.clear + r.ok + r.prev + r.next) << r.what;
    const Strings area = CallsOf({"SetSigningArea"});
    ASSERT_EQ(area.size(), 1u) << r.what;
    EXPECT_EQ(area[0], r.signing ? "SetSigningArea(1,34,0,286,240)" : "SetSigningArea(1,0,0,1,1)") << r.what;
    EXPECT_EQ(pad->Calls().front(), "LcdInkMode=2") << r.what;
    EXPECT_TRUE(BoxTexts().empty()) << r.what;
  }
}

TEST_F(Annotation, ContentHeights) {
  Layout(320, 240, 19);
  EXPECT_EQ(window->LCDSinglePageContentHeight(), 122);
  EXPECT_EQ(window->LCDMultiPageContentHeight(), 240);
  globals.g_LcdYSize = 65;
  EXPECT_EQ(window->LCDSinglePageContentHeight(), 34);
}

}  // namespace
}  // namespace plumeta
