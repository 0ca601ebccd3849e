/*
 * Drives the pad's LCD: it writes text, refreshes regions, clears the display with its buttons and
 * hot spots, and lays out the four LCD buttons and the signing area from the LCD size. g_LcdClear
 * tracks whether the whole LCD is known to be blank. Text to destination 0 and any non-zero
 * refresh mode set it false, and only a full-size mode-0 refresh that reached the pad sets it
 * true. A mode-0 refresh is skipped while the flag is set. InitLcdBtnDims reads g_LcdXSize and
 * g_LcdYSize, and ShowLCDXLine uses the m_SigArea values it computes.
 */
#include "automation/Conversions.h"
#include "automation/IntegerArithmetic.h"
#include "capture/LcdButton.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"
#include "support/Log.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

// LCD output, the clear state and the LCD buttons of the window.

namespace {

String Decimal(std::int64_t value) { return DecimalText(value); }

}  // namespace

void SignCaptureForm::LCDWriteString(std::int16_t i_Dest, std::int16_t i_Mode, std::int32_t i_XPos,
                                     std::int32_t i_YPos, std::int32_t i_XSize, std::int32_t i_YSize,
                                     const String& i_Text) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"LCDWriteString");
  p.Step(10, [&] {
    LogMsg(globals_, modules::kSignCaptureForm,
           u">>LCDWriteString(Dest=" + Decimal(i_Dest) + u" Mode=" + Decimal(i_Mode) + u" X=" +
               Decimal(i_XPos) + u" Y=" + Decimal(i_YPos) + u" XSize=" + Decimal(i_XSize) + u" YSize=" +
               Decimal(i_YSize) + u" Text=" + i_Text);
  });
  p.Step(20, [&] {
    // The 32-bit positions and sizes are converted to the 16-bit integers the pad call takes.
    const std::int16_t x = IntegerFromLong(i_XPos);
    const std::int16_t y = IntegerFromLong(i_YPos);
    const std::int16_t w = IntegerFromLong(i_XSize);
    const std::int16_t h = IntegerFromLong(i_YSize);
    Required(m_Scrivex1).LcdWriteText(i_Dest, i_Mode, x, y, w, h, std::int16_t{0}, i_Text);
  });
  // Only text to destination 0 clears the flag; other destinations, such as 1 for the sign line,
  // leave it unchanged.
  if (p.Test(30, [&] { return i_Dest == 0; })) {
    p.Step(40, [&] { globals_.g_LcdClear = false; });
  }
  p.Step(60, [&] {
    LogMsg(globals_, modules::kSignCaptureForm,
           u"  <<LCDWriteString LcdClear=" + BooleanText(globals_.g_LcdClear));
  });
}

void SignCaptureForm::LCDRefresh(std::int16_t i_Mode, std::int32_t i_XPos, std::int32_t i_YPos,
                                 std::int32_t i_XSize, std::int32_t i_YSize) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"LCDRefresh");
  p.Step(10, [&] {
    LogMsg(globals_, modules::kSignCaptureForm,
           u">>LCDRefresh(Mode=" + Decimal(i_Mode) + u" X=" + Decimal(i_XPos) + u" Y=" + Decimal(i_YPos) +
               u" XSize=" + Decimal(i_XSize) + u" YSize=" + Decimal(i_YSize) + u")");
  });
  // Whether the display now shows what the command asked: the refresh reached
  // the pad, or a clear was skipped because the LCD is already clear.
  bool done = false;
  // Any non-zero mode is sent, and so is mode 0 unless the LCD is already marked clear; two
  // ClearLCD calls in a row send the second clear only if something was drawn in between.
  if (p.Test(20, [&] { return i_Mode != 0 || !globals_.g_LcdClear; })) {
    // done is false when this step failed, so a failed clear cannot mark the LCD clear below.
    done = p.Step(30, [&] {
      const std::int16_t x = IntegerFromLong(i_XPos);
      const std::int16_t y = IntegerFromLong(i_YPos);
      const std::int16_t w = IntegerFromLong(i_XSize);
      const std::int16_t h = IntegerFromLong(i_YSize);
      Required(m_Scrivex1).LcdRefresh(i_Mode, x, y, w, h);
    });
  } else {
    done = true;
    p.Step(50, [&] { LogMsg(globals_, modules::kSignCaptureForm, u"Skip Refresh Clear (already cleared)"); });
  }
  if (p.Test(70, [&] { return i_Mode != 0; })) {
    p.Step(80, [&] { globals_.g_LcdClear = false; });
  } else if (p.Test(90, [&] {
               // Only a mode-0 refresh covering the whole LCD, from 0,0 with g_LcdXSize by
               // g_LcdYSize, qualifies; a partial mode-0 refresh leaves the flag as it was.
               return i_XPos == 0 && i_YPos == 0 && i_XSize == globals_.g_LcdXSize &&
                      i_YSize == globals_.g_LcdYSize;
             })) {
    // A whole-LCD clear that failed leaves the LCD as it was: the flag only
    // says "clear" once the clear happened.
    if (done) p.Step(100, [&] { globals_.g_LcdClear = true; });
  }
  p.Step(120, [&] {
    LogMsg(globals_, modules::kSignCaptureForm,
           u"  <<LCDRefresh LcdClear=" + BooleanText(globals_.g_LcdClear));
  });
}

void SignCaptureForm::ClearLCD() {
  // This strong reference keeps the window alive until this call returns, whatever the calls below
  // lead to.
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ClearLCD");
  // A full-size mode-0 refresh either marks the LCD clear or is skipped because it already is.
  p.Step(10, [&] { LCDRefresh(0, 0, 0, globals_.g_LcdXSize, globals_.g_LcdYSize); });
  // Each of the four buttons is told the LCD was cleared from outside, and then the pad's hot-spot
  // list is emptied.
  p.Step(20, [&] { Required(m_BtnPrev).ClearedExternally(); });
  p.Step(30, [&] { Required(m_BtnNext).ClearedExternally(); });
  p.Step(40, [&] { Required(m_BtnClear).ClearedExternally(); });
  p.Step(50, [&] { Required(m_BtnOk).ClearedExternally(); });
  p.Step(60, [&] { Required(m_Scrivex1).KeyPadClearHotSpotList(); });
  std::int32_t last = -1;
  // With a negative bound the loop runs zero times; each entry is reset in place and the list
  // keeps its length.
  p.Step(80, [&] { last = UBoundEx(globals_.g_LcdButtons); });
  for (std::int32_t i = 0; i <= last; ++i) {
    p.Step(90, [&] { globals_.g_LcdButtons.at(static_cast<std::size_t>(i)).reset(); });
  }
}

void SignCaptureForm::InitLcdBtnDims() {
  const auto self = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"InitLcdBtnDims");
  const std::int32_t X = globals_.g_LcdXSize;
  const std::int32_t Y = globals_.g_LcdYSize;
  std::int32_t font = 0;
  // The font is 8 percent of the LCD height, clamped to 12..28: height 240 gives 19, height 100
  // gives 8 and then 12, and height 480 gives 38 and then 28.
  p.Step(30, [&] { font = LongDiv(LongMul(Y, 8), 100); });
  p.Step(40, [&] { font = Min(Max(font, 12), 28); });
  p.Step(50, [&] { Required(m_BtnPrev).Init(self, 2, 0, 0, u"<-", font, u"Courier New"); });
  p.Step(60, [&] { Required(m_BtnNext).Init(self, 3, 0, 0, u"->", font, u"Courier New"); });
  // Height is read after Init, so Init must come first. Next is centred at 40 percent of the
  // height, Clear at 60 percent, and OK ends one above the bottom: Y 240 and button height 30 give
  // tops 81, 129 and 209. Previous stays at top 0.
  p.Step(70, [&] {
    LcdButton& b = Required(m_BtnNext);
    b.SetTop(LongSub(LongDiv(LongMul(Y, 40), 100), LongDiv(b.Height(), 2)));
  });
  p.Step(80, [&] { Required(m_BtnClear).Init(self, 0, 0, 0, u"CLR", font, u"Arial"); });
  p.Step(90, [&] {
    LcdButton& b = Required(m_BtnClear);
    b.SetTop(LongSub(LongDiv(LongMul(Y, 60), 100), LongDiv(b.Height(), 2)));
  });
  p.Step(100, [&] { Required(m_BtnOk).Init(self, 1, 0, 0, u"OK ", font, u"Arial"); });
  p.Step(110, [&] {
    LcdButton& b = Required(m_BtnOk);
    b.SetTop(LongSub(LongSub(Y, b.Height()), 1));
  });
  // The signing area starts as the whole LCD; when LCD buttons are enabled it moves right past the
  // widest button.
  p.Step(120, [&] { m_SigAreaLeft = 0; });
  p.Step(130, [&] { m_SigAreaTop = 0; });
  p.Step(140, [&] { m_SigAreaHeight = Y; });
  p.Step(150, [&] { m_SigAreaWidth = X; });
  if (p.Test(160, [&] { return globals_.g_LcdButtonsEnabled; })) {
    p.Step(170, [&] { m_SigAreaLeft = Max(Required(m_BtnPrev).Width(), Required(m_BtnNext).Width()); });
    p.Step(180, [&] { m_SigAreaLeft = Max(m_SigAreaLeft, Required(m_BtnClear).Width()); });
    p.Step(190, [&] { m_SigAreaLeft = Max(m_SigAreaLeft, Required(m_BtnOk).Width()); });
    // The widest width is rounded up to a multiple of 8 and 2 is added: 45 gives 52/8 = 6, then
    // 48, then 50, and with X 320 the width becomes 270.
    p.Step(200, [&] { m_SigAreaLeft = LongAdd(LongMul(LongDiv(LongAdd(m_SigAreaLeft, 7), 8), 8), 2); });
    p.Step(210, [&] { m_SigAreaWidth = LongSub(m_SigAreaWidth, m_SigAreaLeft); });
  }
}

void SignCaptureForm::LCDButtonShow(std::int16_t i_Mask) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"LCDButtonShow");
  // Mask bits are 1 for Clear, 2 for OK, 4 for Previous and 8 for Next, each handled on its own:
  // mask 5 shows Clear and Previous. LCDButtonHide uses the same bits.
  if (p.Test(10, [&] { return (i_Mask & 1) != 0; })) p.Step(20, [&] { Required(m_BtnClear).Show(); });
  if (p.Test(40, [&] { return (i_Mask & 2) != 0; })) p.Step(50, [&] { Required(m_BtnOk).Show(); });
  if (p.Test(70, [&] { return (i_Mask & 4) != 0; })) p.Step(80, [&] { Required(m_BtnPrev).Show(); });
  if (p.Test(100, [&] { return (i_Mask & 8) != 0; })) p.Step(110, [&] { Required(m_BtnNext).Show(); });
}

void SignCaptureForm::LCDButtonHide(std::int16_t i_Mask) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"LCDButtonHide");
  if (p.Test(10, [&] { return (i_Mask & 1) != 0; })) p.Step(20, [&] { Required(m_BtnClear).Hide(); });
  if (p.Test(40, [&] { return (i_Mask & 2) != 0; })) p.Step(50, [&] { Required(m_BtnOk).Hide(); });
  if (p.Test(70, [&] { return (i_Mask & 4) != 0; })) p.Step(80, [&] { Required(m_BtnPrev).Hide(); });
  if (p.Test(100, [&] { return (i_Mask & 8) != 0; })) p.Step(110, [&] { Required(m_BtnNext).Hide(); });
}

void SignCaptureForm::ResetAfterDisconnect() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ResetAfterDisconnect");
  // With the flag false, the next ShowLCDXLine lays out and stores the sign line again.
  p.Step(10, [&] { m_XLineLoaded = false; });
  p.Step(20, [&] { Required(m_BtnClear).ResetAfterDisconnect(); });
  p.Step(30, [&] { Required(m_BtnOk).ResetAfterDisconnect(); });
  p.Step(40, [&] { Required(m_BtnPrev).ResetAfterDisconnect(); });
  p.Step(50, [&] { Required(m_BtnNext).ResetAfterDisconnect(); });
}

}  // namespace plumeta
