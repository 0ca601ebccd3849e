// The LCD touch buttons: their images, hot spots, pressed look and the table of shown buttons.

#include "LcdFixture.h"

namespace plumeta {
namespace {

// Buttons laid out for a 320 x 240 LCD, with the recording cleared after layout so each test sees
// only its own calls.
class LcdButtons : public LcdFixture {
 protected:
  void SetUp() override {
    LcdFixture::SetUp();
    InitButtons();
  }
  // These dereference the window's buttons, which the window's loading made.
  LcdButton& Clear() { return *window->m_BtnClear; }
  LcdButton& Ok() { return *window->m_BtnOk; }
};

// The full first Show of the CLR button at x 0, y 134, 26 x 21 pixels: font, three LCDWriteFile
// calls, the text, its hot spot and the copy. The log names call 103 LCDWriteString and call 105
// LCDRefresh.
const Strings kFirstShowOfClear = {
    "LCDSetFont(19,0,0,0,0,0,\"Arial\")",
    "LCDWriteFile(1,0,0,134,26,21,0,\"\")",
    "LCDWriteFile(1,1,0,136,26,17,0,\"\")",
    "LCDWriteFile(1,1,0,134,26,21,0,\"\")",
    "#103(1,3,1,135,26,21,0,\"CLR\")",
    "KeyPadAddHotSpot(0,1,0,134,26,21)",
    "#105(3,0,134,26,21)",
};

TEST_F(LcdButtons, FirstShowDrawsTheImageIntoBackgroundMemoryThenCopiesIt) {
  Clear().Show();
  EXPECT_EQ(pad->Calls(), kFirstShowOfClear);
  // Only the text write and the copy are logged, each as an entry line and a return line.
  EXPECT_EQ(NewLogMessages(), (Strings{
                                  ">>LCDWriteString(Dest=1 Mode=3 X=1 Y=135 XSize=26 YSize=21 Text=CLR",
                                  "  <<LCDWriteString LcdClear=False",
                                  ">>LCDRefresh(Mode=3 X=0 Y=134 XSize=26 YSize=21)",
                                  "  <<LCDRefresh LcdClear=False",
                              }));
  EXPECT_TRUE(Clear().Visible());
  // A shown button takes its entry in g_LcdButtons, index 0 for Clear.
  EXPECT_EQ(globals.g_LcdButtons[0], window->m_BtnClear);
}

TEST_F(LcdButtons, ShowAfterHideOnlySetsTheFontAddsTheHotSpotAndCopies) {
  Clear().Show();
  Forget();
  Clear().Hide();
  // Hiding a shown button copies with mode 0, clears the hot spot list and empties its table
  // entry.
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,134,26,21)", "KeyPadClearHotSpotList()"}));
  EXPECT_EQ(globals.g_LcdButtons[0], nullptr);
  Forget();
  Clear().Show();
  // The image drawn by the first Show is not drawn again; only the font, hot spot and copy are
  // repeated.
  EXPECT_EQ(pad->Calls(), (Strings{"LCDSetFont(19,0,0,0,0,0,\"Arial\")", "KeyPadAddHotSpot(0,1,0,134,26,21)",
                                   "#105(3,0,134,26,21)"}));
}

TEST_F(LcdButtons, ShowingAShownButtonDoesNothing) {
  Clear().Show();
  Forget();
  Clear().Show();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_TRUE(NewLogMessages().empty());
}

TEST_F(LcdButtons, HidingOneButtonRegistersTheOtherShownOneAgain) {
  Clear().Show();
  Ok().Show();
  Forget();
  Clear().Hide();
  // The list is cleared whole, so every button still shown, here Ok at y 218, is added back.
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,134,26,21)", "KeyPadClearHotSpotList()",
                                   "KeyPadAddHotSpot(1,1,0,218,26,21)"}));
  // A hidden button clears nothing but still rebuilds the list.
  Forget();
  Clear().Hide();
  EXPECT_EQ(pad->Calls(), (Strings{"KeyPadClearHotSpotList()", "KeyPadAddHotSpot(1,1,0,218,26,21)"}));
}

TEST_F(LcdButtons, PressedTwiceComplementsTheBandOnceAndReleasingRestoresIt) {
  Clear().Show();
  Forget();
  Clear().SetPressed(true);
  Clear().SetPressed(true);
  // The first press redraws only the band from y 136, 17 pixels high. The second finds the button
  // already pressed and draws nothing.
  EXPECT_EQ(pad->Calls(), Strings{"#105(1,0,136,26,17)"});
  EXPECT_TRUE(Clear().Pressed());
  Clear().SetPressed(false);
  // Release copies the full 21-pixel area with mode 2.
  EXPECT_EQ(pad->Calls(), (Strings{"#105(1,0,136,26,17)", "#105(2,0,134,26,21)"}));
  EXPECT_FALSE(Clear().Pressed());
}

TEST_F(LcdButtons, AHiddenButtonCannotBePressed) {
  // The button is not shown, so the press is ignored and no pad call is made.
  Clear().SetPressed(true);
  EXPECT_FALSE(Clear().Pressed());
  EXPECT_TRUE(pad->Calls().empty());
}

TEST_F(LcdButtons, CheckIfPressedAsksTheHotSpotAndDrawsTheLook) {
  Clear().Show();
  Forget();
  pad->touched_hot_spots = {0};
  // Each check queries hot spot 0 and draws the pressed or released look from the answer.
  EXPECT_TRUE(Clear().CheckIfPressed());
  pad->touched_hot_spots.clear();
  EXPECT_FALSE(Clear().CheckIfPressed());
  EXPECT_EQ(pad->Calls(), (Strings{"KeyPadQueryHotSpot(0)", "#105(1,0,136,26,17)", "KeyPadQueryHotSpot(0)",
                                   "#105(2,0,134,26,21)"}));
  // Not shown: not asked, not pressed.
  Forget();
  Clear().Hide();
  Forget();
  pad->touched_hot_spots = {0};
  // A hidden button is not queried, even while its hot spot is reported touched.
  EXPECT_FALSE(Clear().CheckIfPressed());
  EXPECT_TRUE(pad->Calls().empty());
}

TEST_F(LcdButtons, ClearedExternallyForgetsTheLookWithoutDrawing) {
  Clear().Show();
  Clear().SetPressed(true);
  Forget();
  // Only the button's own state is reset; its table entry stays for ClearLCD to empty.
  Clear().ClearedExternally();
  EXPECT_FALSE(Clear().Visible());
  EXPECT_FALSE(Clear().Pressed());
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_EQ(globals.g_LcdButtons[0], window->m_BtnClear) << "the table is ClearLCD's to empty";
}

TEST_F(LcdButtons, InitPreparesTheButtonAgainAndEmptiesItsEntry) {
  Clear().Show();
  Forget();
  // InitLcdBtnDims empties the table, and the next Show repeats every call of the first one.
  window->InitLcdBtnDims();
  EXPECT_EQ(ButtonsInTable(), 0);
  Forget();
  Clear().Show();
  EXPECT_EQ(pad->Calls(), kFirstShowOfClear);
}

TEST_F(LcdButtons, ANeverInitialisedButtonReportsEachPadAndWindowCall) {
  auto button = std::make_shared<LcdButton>(globals);
  // Without Init, every step that needs the pad or the window reports error 91 in its own box and
  // the next step still runs. So Show ends with Visible true but no table entry.
  button->Show();
  const std::string nothing = " Object variable or With block variable not set";
  EXPECT_EQ(PlainBoxes(), (Strings{
                              "ERROR #91 LcdButton:Show:20" + nothing,
                              "ERROR #91 LcdButton:Show:40" + nothing,
                              "ERROR #91 LcdButton:Show:50" + nothing,
                              "ERROR #91 LcdButton:Show:60" + nothing,
                              "ERROR #91 LcdButton:Show:70" + nothing,
                              "ERROR #91 LcdButton:Show:100" + nothing,
                              "ERROR #91 LcdButton:Show:110" + nothing,
                              "ERROR #91 LcdButton:Show:120" + nothing,
                          }));
  EXPECT_TRUE(button->Visible());
  EXPECT_EQ(ButtonsInTable(), 0);
  Forget();
  button->Hide();
  // Hide's failure at step 20 and the reload's at step 30 are both reported, and no pad call is
  // made.
  EXPECT_EQ(PlainBoxes(), (Strings{"ERROR #91 LcdButton:Hide:20" + nothing,
                                   "ERROR #91 LcdButton:ReloadAllHotSpots:30" + nothing}));
  EXPECT_FALSE(button->Visible());
  EXPECT_TRUE(pad->Calls().empty());
}

// Hiding takes the button out of the table, which may hold its last reference.
TEST_F(LcdButtons, AButtonHeldOnlyByTheTableHidesItselfSafely) {
  auto button = std::make_shared<LcdButton>(globals);
  button->Init(window, 0, 0, 0, u"CLR", 19, u"Arial");
  button->Show();
  // The raw pointer keeps the address after the local reference goes, leaving the table as the
  // only holder.
  LcdButton* const raw = button.get();
  button.reset();
  ASSERT_EQ(ButtonsInTable(), 1);
  raw->Hide();
  EXPECT_EQ(ButtonsInTable(), 0);
}

TEST_F(LcdButtons, AnEmptyTableIsLeftAloneByHide) {
  // With an empty table, Hide does not grow it, shows no box and only clears the hot spot list.
  // The button was never shown, so there is no copy.
  globals.g_LcdButtons.clear();
  Clear().Hide();
  EXPECT_TRUE(globals.g_LcdButtons.empty());
  EXPECT_EQ(pad->Calls(), Strings{"KeyPadClearHotSpotList()"});
  EXPECT_TRUE(BoxTexts().empty());
}

// The window's end takes its buttons out of the table; a button kept beyond
// its window answers as one never initialised and never enters the table again.
TEST_F(LcdButtons, AButtonOutlivingItsWindowReachesNothing) {
  // LCDButtonShow(3) leaves two buttons in the table.
  window->LCDButtonShow(3);
  ASSERT_EQ(ButtonsInTable(), 2);
  const std::shared_ptr<LcdButton> kept = window->m_BtnOk;
  window.reset();
  // Ending the window empties both entries.
  EXPECT_EQ(ButtonsInTable(), 0);
  EXPECT_EQ(kept->Scrivex1(), nullptr);
  Forget();
  kept->Hide();
  kept->Show();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_EQ(ButtonsInTable(), 0);
  const std::string nothing = " Object variable or With block variable not set";
  // The kept button makes no pad call and reports 91 instead. Its Show lists fewer failing steps
  // than a never-initialised button's does.
  EXPECT_EQ(PlainBoxes(), (Strings{
                              "ERROR #91 LcdButton:Hide:20" + nothing,
                              "ERROR #91 LcdButton:ReloadAllHotSpots:30" + nothing,
                              "ERROR #91 LcdButton:Show:20" + nothing,
                              "ERROR #91 LcdButton:Show:100" + nothing,
                              "ERROR #91 LcdButton:Show:110" + nothing,
                              "ERROR #91 LcdButton:Show:120" + nothing,
                          }));
}

TEST_F(LcdButtons, ReloadingHotSpotsReportsAButtonWithoutWindowAndGoesOn) {
  window->LCDButtonShow(3);
  const std::shared_ptr<LcdButton> kept = window->m_BtnClear;
  // A second window on the same pad takes over; the first one ends.
  auto other = std::make_shared<SignCaptureForm>(globals);
  other->Load();
  other->m_BtnOk = std::make_shared<LcdButton>(globals);
  window.reset();
  // Entry 0 now holds a button whose window has ended.
  globals.g_LcdButtons[0] = kept;  // as if a window had left its entry behind
  other->m_BtnOk->Init(other, 1, 0, 200, u"OK ", 19, u"Arial");
  other->m_BtnOk->Show();
  Forget();
  other->m_BtnOk->Hide();
  // The other window's Ok at x 200 is copied out and the list cleared. The stale entry then fails
  // at step 80 of ReloadAllHotSpots with one box, and no hot spot is added back.
  EXPECT_EQ(pad->Calls(), (Strings{"#105(0,0,200,26,21)", "KeyPadClearHotSpotList()"}));
  EXPECT_EQ(
      PlainBoxes(),
      Strings{"ERROR #91 LcdButton:ReloadAllHotSpots:80 Object variable or With block variable not set"});
}

}  // namespace
}  // namespace plumeta
