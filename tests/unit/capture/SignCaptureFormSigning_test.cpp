// The signing area, the sign line and the local clear of the signature.

#include "LcdFixture.h"

namespace plumeta {
namespace {

class Signing : public LcdFixture {
 protected:
  void SetUp() override {
    LcdFixture::SetUp();
    InitButtons();
    std::int32_t font = 19;
    window->SetAnnotationFontHeight(font);
  }
};

// 320 x 240 with the buttons: area 34, 0, 286, 240; margin 9, so the line
// starts at 43; room 286 - 9 - 8 = 269 gives 33 underscores; the text is 19
// high and lifted 16 above the line at 192.
const std::string kSignLine = "X" + std::string(33, '_');

// Expected first draw: the line is measured and written at 43,176, where Y 176 is the line at 192
// lifted 16, and XSize 272 is the 34 characters of kSignLine at 8 pixels each. It is then
// refreshed with the same rectangle.
TEST_F(Signing, FirstSignLineIsDrawnIntoBackgroundMemoryAndCopied) {
  window->ShowLCDXLine();
  EXPECT_EQ(pad->Calls(), (Strings{
                              "SetLcdInkArea(34,0,286,240)",
                              "SetSigningArea(1,34,0,286,240)",
                              "LcdInkMode=2",
                              "LCDSetFont(19,0,0,0,0,0,\"Arial\")",
                              "GetLCDStringSize(\"X\")",
                              "GetLCDStringSize(\"_\")",
                              "GetLCDStringSize(\"" + kSignLine + "\")",
                              "GetLCDStringSize(\"" + kSignLine + "\")",
                              "LCDWriteFile(1,0,43,176,272,19,0,\"\")",
                              "#103(1,3,43,176,272,19,0,\"" + kSignLine + "\")",
                              "#105(3,43,176,272,19)",
                          }));
  EXPECT_EQ(NewLogMessages(),
            (Strings{
                ">>LCDWriteString(Dest=1 Mode=3 X=43 Y=176 XSize=272 YSize=19 Text=" + kSignLine,
                "  <<LCDWriteString LcdClear=False",
                ">>LCDRefresh(Mode=3 X=43 Y=176 XSize=272 YSize=19)",
                "  <<LCDRefresh LcdClear=False",
            }));
  // A successful first draw sets the loaded flag and records the margin of 9. Later calls rely on
  // both.
  EXPECT_TRUE(window->m_XLineLoaded);
  EXPECT_EQ(window->m_XLineMargin, 9);
}

// Once the flag is set, only the area, the ink mode and the font are sent again. The refresh keeps
// the old 19-high rectangle, even though the font is now 28.
TEST_F(Signing, ASecondSignLineOnlyRefreshesEvenAfterTheFontChanged) {
  window->ShowLCDXLine();
  std::int32_t font = 28;
  window->SetAnnotationFontHeight(font);
  // Clears what the first call recorded, so the expectation holds only the second call's traffic.
  Forget();
  window->ShowLCDXLine();
  EXPECT_EQ(pad->Calls(),
            (Strings{"SetLcdInkArea(34,0,286,240)", "SetSigningArea(1,34,0,286,240)", "LcdInkMode=2",
                     "LCDSetFont(28,0,0,0,0,0,\"Arial\")", "#105(3,43,176,272,19)"}));
  // After a reconnect it is drawn again.
  window->ResetAfterDisconnect();
  // ResetAfterDisconnect clears the loaded state, so exactly one new LCDWriteFile follows.
  Forget();
  window->ShowLCDXLine();
  EXPECT_EQ(CallsOf({"LCDWriteFile"}).size(), 1u);
}

// With g_LcdSigLine off, no font is set, nothing is measured and nothing is logged.
TEST_F(Signing, WithoutTheSignLineOnlyTheAreaAndInkModeAreSet) {
  globals.g_LcdSigLine = false;
  window->ShowLCDXLine();
  EXPECT_EQ(pad->Calls(),
            (Strings{"SetLcdInkArea(34,0,286,240)", "SetSigningArea(1,34,0,286,240)", "LcdInkMode=2"}));
  EXPECT_TRUE(NewLogMessages().empty());
}

// Width 22 leaves room 22 - 9 - 8 = 5, under one 8-pixel underscore. So zero underscores follow
// and the X is written alone with XSize 8. This is not an error, so no box appears.
TEST_F(Signing, ARoomNarrowerThanOneUnderscoreGivesTheXAlone) {
  window->m_SigAreaWidth = 9 + 8 + 5;
  window->ShowLCDXLine();
  EXPECT_EQ(CallsOf({"#103"}), Strings{"#103(1,3,43,176,8,19,0,\"X\")"});
  EXPECT_TRUE(BoxTexts().empty());
}

// An area too narrow for the "X", or an underscore without width, is
// reported and no sign line is drawn or copied.
TEST_F(Signing, NoRoomOrNoUnderscoreWidthIsReportedAndDrawsNoLine) {
  // Each row sets an area width and an underscore width. The box text expected for that pair is
  // given as the row's message.
  const struct {
    const char* what;
    std::int32_t area_width;
    std::int32_t char_width;
    std::string box;
  } rows[] = {
      {"negative room", 10, 8,
       "ERROR #5 SignCaptureForm:ShowLCDXLine:190 Invalid procedure call or argument"},
      {"far too narrow", -300, 8,
       "ERROR #5 SignCaptureForm:ShowLCDXLine:190 Invalid procedure call or argument"},
      {"underscore of no width", 286, 0, "ERROR #11 SignCaptureForm:ShowLCDXLine:190 Division by zero"},
  };
  // The flag and the recorded calls are reset on each pass, so every row starts from an undrawn
  // line.
  for (const auto& r : rows) {
    window->m_SigAreaWidth = r.area_width;
    pad->char_width = r.char_width;
    window->m_XLineLoaded = false;
    Forget();
    window->ShowLCDXLine();
    EXPECT_EQ(WarningBoxes(), Strings{r.box}) << r.what;
    EXPECT_TRUE(CallsOf({"LCDWriteFile", "#103", "#105"}).empty()) << r.what;
    EXPECT_FALSE(window->m_XLineLoaded) << r.what;
  }
}

// A failing write is shown in a plain box, not a warning box. The flag is still set and the
// refresh is still issued.
TEST_F(Signing, AFailedWriteOfTheSignLineStillCountsAsLoaded) {
  pad->Fail("#103", 5);
  window->ShowLCDXLine();
  EXPECT_EQ(PlainBoxes(),
            Strings{"ERROR #5 SignCaptureForm:LCDWriteString:20Invalid procedure call or argument"});
  EXPECT_TRUE(window->m_XLineLoaded);
  EXPECT_EQ(CallsOf({"#105"}).size(), 1u);
}

// A failure on the very first pad call becomes a warning box. The same text is also the first log
// message.
TEST_F(Signing, SignLineFailuresGoThroughErrBox) {
  pad->Fail("SetLcdInkArea", 5);
  window->ShowLCDXLine();
  EXPECT_EQ(WarningBoxes(),
            Strings{"ERROR #5 SignCaptureForm:ShowLCDXLine:10 Invalid procedure call or argument"});
  EXPECT_EQ(NewLogMessages().front(),
            "ERROR #5 SignCaptureForm:ShowLCDXLine:10 Invalid procedure call or argument");
}

// Disabling shrinks both areas to 1 x 1 at the origin. Each failing call gets its own box, so the
// second call is still attempted after the first fails.
TEST_F(Signing, DisableSigningShrinksInkAndSigningToOnePixel) {
  window->DisableSigning();
  EXPECT_EQ(pad->Calls(), (Strings{"SetLcdInkArea(0,0,1,1)", "SetSigningArea(1,0,0,1,1)"}));
  Forget();
  pad->Fail("SetLcdInkArea", 5);
  pad->Fail("SetSigningArea", 5);
  window->DisableSigning();
  EXPECT_EQ(PlainBoxes(),
            (Strings{"ERROR #5 SignCaptureForm:DisableSigning:10 Invalid procedure call or argument",
                     "ERROR #5 SignCaptureForm:DisableSigning:20 Invalid procedure call or argument"}));
}

// The clear sends the key string and encryption mode 0. It switches the tablet on, refreshes the
// full 320 x 240 screen, drops the hot spots and switches the tablet back off. It then raises one
// notification, refreshes the form, empties the button table and sets g_LcdClear.
TEST_F(Signing, ClearSigLocalWithTheTabletOffSwitchesItOnForTheClearAndBackOff) {
  globals.g_PadKeyString = u"0123456789ABCDEF";
  // A button is shown first, so the clear can be seen to empty the table.
  window->LCDButtonShow(1);
  Forget();
  window->ClearSigLocal();
  EXPECT_EQ(pad->Calls(), (Strings{
                              "ClearTablet()",
                              "KeyString=\"0123456789ABCDEF\"",
                              "EncryptionMode=0",
                              "TabletState=1",
                              "#105(0,0,0,320,240)",
                              "KeyPadClearHotSpotList()",
                              "TabletState=0",
                              "Visible=True",
                          }));
  EXPECT_EQ(events->events, Strings{"NewDataNotification"});
  EXPECT_EQ(Form()->Records(), Strings{"Refresh"});
  EXPECT_EQ(ButtonsInTable(), 0);
  EXPECT_TRUE(globals.g_LcdClear);
}

// With the tablet already on, the only TabletState write is the restore to 1.
TEST_F(Signing, ClearSigLocalWithTheTabletOnSetsItBackToOn) {
  pad->SetTabletState(1);
  Forget();
  window->ClearSigLocal();
  EXPECT_EQ(CallsOf({"TabletState"}), Strings{"TabletState=1"});
}

// Without an LCD, the tablet state, the screen refresh, the hot spots and the event are all
// skipped. The key string is the fixture's.
TEST_F(Signing, ClearSigLocalWithoutLcdRaisesNothingAndLeavesTheTablet) {
  globals.g_HasLcd = false;
  window->ClearSigLocal();
  EXPECT_EQ(pad->Calls(),
            (Strings{"ClearTablet()", "KeyString=\"7E3A91C4B58D26F1\"", "EncryptionMode=0", "Visible=True"}));
  EXPECT_TRUE(events->events.empty());
}

// The handler destroys the window mid-call. The weak pointer confirms it is gone, yet the clear
// still ends with Visible=True and the tablet off.
TEST_F(Signing, ClearSigLocalGoesOnWhenTheHandlerDropsTheWindow) {
  events->During("NewDataNotification", [&] { window.reset(); });
  const std::weak_ptr<SignCaptureForm> gone = window;
  window->ClearSigLocal();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(pad->Calls().back(), "Visible=True");
  EXPECT_EQ(pad->Int("TabletState"), 0);
}

}  // namespace
}  // namespace plumeta
