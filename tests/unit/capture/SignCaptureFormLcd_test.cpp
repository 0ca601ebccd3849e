// The window's LCD output wrappers, the clear state and the layout of the LCD buttons.

#include <functional>

#include "LcdFixture.h"

namespace plumeta {
namespace {

// Adds nothing to LcdFixture, so every test below works on the fixture's window, its recording
// pad, the shared globals and the log and box helpers.
class LcdOutput : public LcdFixture {};

// The first ClearLCD reaches the pad as a mode-0 refresh of the whole 320 x 240 LCD and then
// resets the hot spots. The second finds g_LcdClear already True, so it skips the refresh but
// still resets the hot spots. The log still shows entry and exit lines, with the skip between
// them.
TEST_F(LcdOutput, ClearingTwiceRefreshesOnceAndSkipsTheSecondClear) {
  window->ClearLCD();
  window->ClearLCD();
  EXPECT_EQ(pad->Calls(),
            (Strings{"#105(0,0,0,320,240)", "KeyPadClearHotSpotList()", "KeyPadClearHotSpotList()"}));
  EXPECT_EQ(NewLogMessages(), (Strings{
                                  ">>LCDRefresh(Mode=0 X=0 Y=0 XSize=320 YSize=240)",
                                  "  <<LCDRefresh LcdClear=True",
                                  ">>LCDRefresh(Mode=0 X=0 Y=0 XSize=320 YSize=240)",
                                  "Skip Refresh Clear (already cleared)",
                                  "  <<LCDRefresh LcdClear=True",
                              }));
  EXPECT_TRUE(globals.g_LcdClear);
  EXPECT_TRUE(BoxTexts().empty());
}

// LCDRefresh's entry line ends with ")" but this one stops after the text; the pad call also
// carries an extra 0 just before the quoted text.
TEST_F(LcdOutput, WriteLogsEveryArgumentWithoutClosingParenthesis) {
  window->LCDWriteString(1, 3, 10, 20, 30, 40, u"Sign here");
  EXPECT_EQ(pad->Calls(), Strings{"#103(1,3,10,20,30,40,0,\"Sign here\")"});
  EXPECT_EQ(NewLogMessages(),
            (Strings{">>LCDWriteString(Dest=1 Mode=3 X=10 Y=20 XSize=30 YSize=40 Text=Sign here",
                     "  <<LCDWriteString LcdClear=False"}));
}

// Each row: the flag before, one command, what the pad saw, the flag after.
TEST_F(LcdOutput, TheClearFlagChangesOnlyAsTheCommandsSay) {
  struct Row {
    const char* what;
    bool before;
    std::function<void(SignCaptureForm&)> command;
    Strings calls;
    bool after;
  };
  // A write to Dest 0 makes the flag False even with empty text, while a write to Dest 1 leaves
  // it. Refresh modes 1 and 3 make it False. A mode-0 refresh is skipped while the LCD is clear,
  // and only a mode-0 refresh of the whole LCD sets the flag True.
  const Row rows[] = {
      {"display write, empty text",
       true,
       [](SignCaptureForm& w) { w.LCDWriteString(0, 3, 0, 0, 0, 0, u""); },
       {"#103(0,3,0,0,0,0,0,\"\")"},
       false},
      {"background write",
       true,
       [](SignCaptureForm& w) { w.LCDWriteString(1, 3, 5, 5, 20, 20, u"x"); },
       {"#103(1,3,5,5,20,20,0,\"x\")"},
       true},
      {"copy of a blank area",
       true,
       [](SignCaptureForm& w) { w.LCDRefresh(3, 0, 0, 10, 10); },
       {"#105(3,0,0,10,10)"},
       false},
      {"complement",
       true,
       [](SignCaptureForm& w) { w.LCDRefresh(1, 0, 0, 10, 10); },
       {"#105(1,0,0,10,10)"},
       false},
      {"part clear while clear", true, [](SignCaptureForm& w) { w.LCDRefresh(0, 5, 5, 10, 10); }, {}, true},
      {"part clear",
       false,
       [](SignCaptureForm& w) { w.LCDRefresh(0, 5, 5, 10, 10); },
       {"#105(0,5,5,10,10)"},
       false},
      {"whole clear",
       false,
       [](SignCaptureForm& w) { w.LCDRefresh(0, 0, 0, 320, 240); },
       {"#105(0,0,0,320,240)"},
       true},
      {"whole clear while clear",
       true,
       [](SignCaptureForm& w) { w.LCDRefresh(0, 0, 0, 320, 240); },
       {},
       true},
  };
  // Each row sets the flag by hand and forgets earlier records, so no row depends on the rows run
  // before it.
  for (const Row& row : rows) {
    globals.g_LcdClear = row.before;
    Forget();
    row.command(*window);
    EXPECT_EQ(pad->Calls(), row.calls) << row.what;
    EXPECT_EQ(globals.g_LcdClear, row.after) << row.what;
    // The expected exit line is chosen from the pad calls: a single "#103" call marks a write.
    // Rows whose refresh was skipped have no call, yet they still end with LCDRefresh's exit line.
    const bool write = row.calls.size() == 1 && row.calls[0].compare(0, 4, "#103") == 0;
    EXPECT_EQ(NewLogMessages().back(), std::string(write ? "  <<LCDWriteString" : "  <<LCDRefresh") +
                                           " LcdClear=" + (row.after ? "True" : "False"))
        << row.what;
  }
}

// With both sizes zero, the whole-LCD clear still goes to the pad as a 0 x 0 rectangle and sets
// the flag.
TEST_F(LcdOutput, ClearOfAZeroSizedLcdRefreshesANothingRectangle) {
  globals.g_LcdXSize = 0;
  globals.g_LcdYSize = 0;
  window->ClearLCD();
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,0,0,0)", "KeyPadClearHotSpotList()"}));
  EXPECT_TRUE(globals.g_LcdClear);
}

// 40000 and -40000 fall outside the signed 16-bit range -32768..32767. Each call therefore reports
// error 6 in a plain box under its own label (20 or 30) and never reaches the pad. Even so, the
// flag still turns False.
TEST_F(LcdOutput, ACoordinateBeyond16BitsIsAnOverflowAndThePadIsNotCalled) {
  globals.g_LcdClear = true;
  window->LCDWriteString(0, 3, 40000, 0, 0, 0, u"x");
  window->LCDRefresh(1, 0, -40000, 1, 1);
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_EQ(PlainBoxes(), (Strings{"ERROR #6 SignCaptureForm:LCDWriteString:20Overflow",
                                   "ERROR #6 SignCaptureForm:LCDRefresh:30Overflow"}));
  EXPECT_FALSE(globals.g_LcdClear);
  EXPECT_EQ(NewLogMessages(),
            (Strings{">>LCDWriteString(Dest=0 Mode=3 X=40000 Y=0 XSize=0 YSize=0 Text=x",
                     "  <<LCDWriteString LcdClear=False", ">>LCDRefresh(Mode=1 X=0 Y=-40000 XSize=1 YSize=1)",
                     "  <<LCDRefresh LcdClear=False"}));
}

// A whole-LCD clear that the pad refused leaves the flag False, so the next
// clear is tried again instead of being skipped over stale text.
TEST_F(LcdOutput, AFailedWholeClearDoesNotMarkTheLcdClear) {
  // The pad now fails every "#105" call with error 5, so the refresh inside ClearLCD reports at
  // its label 30.
  pad->Fail("#105", err::kInvalidProcedureCall);
  window->ClearLCD();
  EXPECT_FALSE(globals.g_LcdClear);
  EXPECT_EQ(PlainBoxes(),
            Strings{"ERROR #5 SignCaptureForm:LCDRefresh:30Invalid procedure call or argument"});
  EXPECT_EQ(NewLogMessages().back(), "  <<LCDRefresh LcdClear=False");

  // The next clear reaches the pad again instead of being skipped.
  pad->ClearCalls();
  // The first clear never set the flag, so this one is not skipped and reaches the pad again.
  window->ClearLCD();
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,0,320,240)", "KeyPadClearHotSpotList()"}));
  EXPECT_FALSE(globals.g_LcdClear);
}

// Mask 15 sets all four bits, so all four buttons enter the hot-spot table. ClearLCD hides them
// and empties the table, but g_LcdButtons keeps its four entries.
TEST_F(LcdOutput, ClearLcdForgetsEveryShownButtonAndEmptiesTheTable) {
  InitButtons();
  window->LCDButtonShow(15);
  ASSERT_EQ(ButtonsInTable(), 4);
  Forget();
  window->ClearLCD();
  EXPECT_EQ(ButtonsInTable(), 0);
  EXPECT_EQ(globals.g_LcdButtons.size(), 4u);
  for (const auto& b : {window->m_BtnClear, window->m_BtnOk, window->m_BtnPrev, window->m_BtnNext}) {
    EXPECT_FALSE(b->Visible());
  }
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,0,320,240)", "KeyPadClearHotSpotList()"}));
  // Shown again, a button only copies its image from background memory.
  Forget();
  // Mask 1 selects bit 0, the "CLR" button with hot spot 0 at top 134 on the 320 x 240 layout. Its
  // three LCDWriteFile drawings are not repeated.
  window->LCDButtonShow(1);
  EXPECT_EQ(pad->Calls(), (Strings{"LCDSetFont(19,0,0,0,0,0,\"Arial\")", "KeyPadAddHotSpot(0,1,0,134,26,21)",
                                   "#105(3,0,134,26,21)"}));
}

// Two buttons are removed, so ClearLCD reports error 91 once per missing button, at labels 20 and
// 50. It then carries on with the refresh and the hot-spot reset. Nothing is laid out here, so
// g_LcdButtons stays empty.
TEST_F(LcdOutput, ClearLcdWithoutButtonsReportsEachMissingOneAndGoesOn) {
  window->m_BtnPrev.reset();
  window->m_BtnOk.reset();
  window->ClearLCD();
  EXPECT_EQ(
      PlainBoxes(),
      (Strings{"ERROR #91 SignCaptureForm:ClearLCD:20 Object variable or With block variable not set",
               "ERROR #91 SignCaptureForm:ClearLCD:50 Object variable or With block variable not set"}));
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,0,320,240)", "KeyPadClearHotSpotList()"}));
  EXPECT_TRUE(globals.g_LcdButtons.empty());
}

// Each row: the LCD height and width, the font height, the tops of "<-",
// "->", "CLR" and "OK ", the signing area's left and width.
TEST_F(LcdOutput, ButtonLayoutFollowsTheLcdHeight) {
  struct Row {
    std::int32_t x, y, font, top_prev, top_next, top_clear, top_ok, left, width;
  };
  // For OK, top = Y - (font + 2) - 1, for example 240 - 21 - 1 = 218. The signing width is X minus
  // the left edge 34, for example 320 - 34 = 286.
  const Row rows[] = {
      {240, 64, 12, 0, 18, 31, 49, 34, 206},
      {320, 240, 19, 0, 86, 134, 218, 34, 286},
      {640, 480, 28, 0, 177, 273, 449, 34, 606},
  };
  for (const Row& r : rows) {
    globals.g_LcdXSize = r.x;
    globals.g_LcdYSize = r.y;
    Forget();
    window->InitLcdBtnDims();
    // Each button sets its font once and measures its text twice. The arrows use "Courier New" and
    // the word buttons use "Arial".
    const std::string face = "(" + std::to_string(r.font) + ",0,0,0,0,0,";
    EXPECT_EQ(pad->Calls(), (Strings{
                                "LCDSetFont" + face + "\"Courier New\")",
                                "GetLCDStringSize(\"<-\")",
                                "GetLCDStringSize(\"<-\")",
                                "LCDSetFont" + face + "\"Courier New\")",
                                "GetLCDStringSize(\"->\")",
                                "GetLCDStringSize(\"->\")",
                                "LCDSetFont" + face + "\"Arial\")",
                                "GetLCDStringSize(\"CLR\")",
                                "GetLCDStringSize(\"CLR\")",
                                "LCDSetFont" + face + "\"Arial\")",
                                "GetLCDStringSize(\"OK \")",
                                "GetLCDStringSize(\"OK \")",
                            }))
        << r.y;
    EXPECT_EQ(window->m_BtnPrev->Top(), r.top_prev) << r.y;
    EXPECT_EQ(window->m_BtnNext->Top(), r.top_next) << r.y;
    EXPECT_EQ(window->m_BtnClear->Top(), r.top_clear) << r.y;
    EXPECT_EQ(window->m_BtnOk->Top(), r.top_ok) << r.y;
    EXPECT_EQ(window->m_BtnOk->Height(), r.font + 2) << r.y;
    EXPECT_EQ(window->m_BtnOk->FontHeight(), r.font) << r.y;
    EXPECT_EQ(window->m_SigAreaLeft, r.left) << r.y;
    EXPECT_EQ(window->m_SigAreaTop, 0) << r.y;
    EXPECT_EQ(window->m_SigAreaWidth, r.width) << r.y;
    EXPECT_EQ(window->m_SigAreaHeight, r.y) << r.y;
    EXPECT_EQ(globals.g_LcdButtons.size(), 4u);
    EXPECT_EQ(ButtonsInTable(), 0);
    EXPECT_TRUE(BoxTexts().empty());
  }
}

TEST_F(LcdOutput, SigningAreaStartsAtTheNextMultipleOfEightAfterTheWidestButtonPlusTwo) {
  // "CLR" and "OK " are the widest: 3 characters + 2 pixels.
  const struct {
    std::int32_t char_width;
    bool buttons;
    std::int32_t left, width;
  } rows[] = {{10, true, 34, 286}, {11, true, 42, 278}, {8, false, 0, 320}};
  for (const auto& r : rows) {
    pad->char_width = r.char_width;
    globals.g_LcdButtonsEnabled = r.buttons;
    InitButtons();
    EXPECT_EQ(window->m_SigAreaLeft, r.left) << r.char_width;
    EXPECT_EQ(window->m_SigAreaWidth, r.width) << r.char_width;
  }
}

TEST_F(LcdOutput, ButtonLayoutArithmeticOverflowIsReportedAtItsStatement) {
  // 300000000 x 8 = 2400000000, which is above 2147483647, so the product at label 30 overflows.
  // The report goes to a warning box, not a plain one.
  globals.g_LcdYSize = 300000000;  // Y x 8 leaves the 32-bit range
  window->InitLcdBtnDims();
  ASSERT_FALSE(WarningBoxes().empty());
  EXPECT_EQ(WarningBoxes()[0], "ERROR #6 SignCaptureForm:InitLcdBtnDims:30 Overflow");
  EXPECT_EQ(window->m_BtnPrev->FontHeight(), 12);
}

// Mask bits map in order: bit 0 "CLR", bit 1 "OK ", bit 2 "<-", bit 3 "->", using hot-spot ids 0
// to 3. Each label is written to background memory (Dest 1) one pixel right of and below its hot
// spot.
TEST_F(LcdOutput, ShowAndHideMasksCallTheButtonsInBitOrder) {
  InitButtons();
  window->LCDButtonShow(15);
  EXPECT_EQ(CallsOf({"KeyPadAddHotSpot"}),
            (Strings{"KeyPadAddHotSpot(0,1,0,134,26,21)", "KeyPadAddHotSpot(1,1,0,218,26,21)",
                     "KeyPadAddHotSpot(2,1,0,0,18,21)", "KeyPadAddHotSpot(3,1,0,86,18,21)"}));
  EXPECT_EQ(CallsOf({"#103"}), (Strings{"#103(1,3,1,135,26,21,0,\"CLR\")", "#103(1,3,1,219,26,21,0,\"OK \")",
                                        "#103(1,3,1,1,18,21,0,\"<-\")", "#103(1,3,1,87,18,21,0,\"->\")"}));
  Forget();
  // Bit 4 belongs to no button, so masks 16 and 0 make no pad call.
  window->LCDButtonShow(16);
  window->LCDButtonHide(16);
  window->LCDButtonShow(0);
  EXPECT_TRUE(pad->Calls().empty());
  // Mask 6 hides bits 1 and 2, "OK " and "<-". Each is erased with a mode-0 refresh of its own
  // rectangle, while the other two stay visible.
  window->LCDButtonHide(6);
  EXPECT_EQ(CallsOf({"#105"}), (Strings{"#105(0,0,218,26,21)", "#105(0,0,0,18,21)"}));
  EXPECT_TRUE(window->m_BtnClear->Visible());
  EXPECT_FALSE(window->m_BtnOk->Visible());
  EXPECT_FALSE(window->m_BtnPrev->Visible());
  EXPECT_TRUE(window->m_BtnNext->Visible());
}

// ResetAfterDisconnect makes no pad call of its own; it drops m_XLineLoaded and hides the buttons.
// As a result, the next show draws the button's image again with three LCDWriteFile calls.
TEST_F(LcdOutput, ResetAfterDisconnectMakesEveryButtonDrawItsImageAgain) {
  InitButtons();
  window->m_XLineLoaded = true;
  window->LCDButtonShow(1);
  Forget();
  window->ResetAfterDisconnect();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_FALSE(window->m_XLineLoaded);
  EXPECT_FALSE(window->m_BtnClear->Visible());
  window->LCDButtonShow(1);
  EXPECT_EQ(CallsOf({"LCDWriteFile"}).size(), 3u);
}

// Here ResetAfterDisconnect sends the error-91 report at label 50 to a warning box through ErrBox,
// unlike the plain boxes from ClearLCD.
TEST_F(LcdOutput, WindowResetWithoutButtonsReportsThroughErrBox) {
  window->m_BtnNext.reset();
  window->ResetAfterDisconnect();
  EXPECT_EQ(WarningBoxes(), Strings{"ERROR #91 SignCaptureForm:ResetAfterDisconnect:50 Object variable or "
                                    "With block variable not set"});
}

// Each row makes one procedure fail at one statement; the report carries its
// label and goes to its sink (the rows run in order on one window).
TEST_F(LcdOutput, ReportsCarryTheProcedureAndGoToItsSink) {
  using Kind = fakes::RecordingMessageBoxes::Box::Kind;
  const std::string nothing = "Object variable or With block variable not set";
  const std::string invalid = "Invalid procedure call or argument";
  // Each run sets up its own failure, but resets made by earlier rows persist because all rows
  // share one window. Forget empties the boxes, so box 0 is always the current row's report.
  const struct {
    std::function<void()> run;
    Kind kind;
    std::string text;
  } rows[] = {
      {[&] {
         window->m_BtnOk.reset();
         window->LCDButtonShow(2);
       },
       Kind::kPlain, "ERROR #91 SignCaptureForm:LCDButtonShow:50 " + nothing},
      {[&] {
         window->m_BtnNext.reset();
         window->LCDButtonHide(8);
       },
       Kind::kPlain, "ERROR #91 SignCaptureForm:LCDButtonHide:110 " + nothing},
      {[&] {
         window->m_MultiPage = true;
         window->m_Page = 32767;
         window->ShowAnnotation();
       },
       Kind::kPlain, "ERROR #6 SignCaptureForm:ShowAnnotation:60 Overflow"},
      {[&] {
         pad->Fail("ClearTablet", 5);
         window->ClearSigLocal();
       },
       Kind::kPlain, "ERROR #5 SignCaptureForm:ClearSigLocal:10 " + invalid},
      {[&] {
         pad->Fail("LcdInkMode", 5);
         window->ShowButtons();
       },
       Kind::kPlain, "ERROR #5 SignCaptureForm:ShowButtons:10 " + invalid},
  };
  for (const auto& row : rows) {
    Forget();
    row.run();
    ASSERT_FALSE(fake.boxes.boxes.empty()) << row.text;
    EXPECT_EQ(fake.boxes.boxes[0].kind, row.kind) << row.text;
    EXPECT_EQ(ToUtf8(fake.boxes.boxes[0].text), row.text);
  }
}

}  // namespace
}  // namespace plumeta
