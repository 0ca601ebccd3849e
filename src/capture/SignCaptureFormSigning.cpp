/*
 * Sets where the pad accepts ink and draws the sign line. ShowLCDXLine applies the signing area
 * from InitLcdBtnDims as both ink area and signing area, and switches ink mode to 2. When
 * g_LcdSigLine is set, it lays out an X followed by underscores once per load, stores it at
 * destination 1, and refreshes that region on every call. DisableSigning shrinks both areas to 1
 * by 1 at the origin. ClearSigLocal wipes the pad and restores its key settings. With an LCD
 * present, it also clears the LCD while the tablet state is held at 1.
 */
#include "automation/Conversions.h"
#include "automation/IntegerArithmetic.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"
#include "support/LcdText.h"

namespace plumeta {

// The signing area and the sign line.

void SignCaptureForm::ShowLCDXLine() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ShowLCDXLine");
  p.Step(10, [&] {
    const std::int16_t x = IntegerFromLong(m_SigAreaLeft), y = IntegerFromLong(m_SigAreaTop),
                       w = IntegerFromLong(m_SigAreaWidth), h = IntegerFromLong(m_SigAreaHeight);
    Required(m_Scrivex1).SetLcdInkArea(x, y, w, h);
  });
  p.Step(20, [&] {
    const std::int16_t x = IntegerFromLong(m_SigAreaLeft), y = IntegerFromLong(m_SigAreaTop),
                       w = IntegerFromLong(m_SigAreaWidth), h = IntegerFromLong(m_SigAreaHeight);
    Required(m_Scrivex1).SetSigningArea(1, x, y, w, h);
  });
  // Ink mode 2 is the value PenDown and Scrivex1_PenUp test as live content.
  p.Step(30, [&] { Required(m_Scrivex1).SetLcdInkMode(2); });
  if (!p.Test(40, [&] { return globals_.g_LcdSigLine; })) return;
  p.Step(70, [&] { Required(m_Scrivex1).LCDSetFont(AnnotationFontHeight(), 0, 0, 0, 0, 0, u"Arial"); });
  // Whether the sign line is (or now gets) its place in background memory.
  bool line_there = true;
  // The layout is worked out only while m_XLineLoaded is false; later calls go straight to the
  // refresh at 270 using the stored position.
  if (p.Test(80, [&] { return !m_XLineLoaded; })) {
    const ObjectRef pad = m_Scrivex1;
    p.Step(90, [&] { m_XLineMargin = LongDiv(AnnotationFontHeight(), 2); });
    p.Step(100, [&] { m_XLineLeft = LongAdd(m_SigAreaLeft, m_XLineMargin); });
    std::int32_t x_width = 0;
    std::int32_t underscore_width = 0;
    p.Step(130, [&] { x_width = TextWidthOnLCD(globals_, pad, u"X"); });
    p.Step(170, [&] { underscore_width = TextWidthOnLCD(globals_, pad, u"_"); });
    std::int32_t room = 0;
    p.Step(180, [&] { room = LongSub(LongSub(m_SigAreaWidth, m_XLineMargin), x_width); });
    String text;
    // An area too narrow for the "X", or an underscore without width, gives
    // no sign line: the report is made and nothing is drawn.
    line_there = p.Step(190, [&] {
      // Underscores fill what remains after the margin and the X: width 270, margin 10, X 12 and
      // underscore 8 give room 248 and 31 underscores.
      const std::int32_t count = LongDiv(room, underscore_width);
      if (room < 0) Raise(err::kInvalidProcedureCall);
      text = u"X" + String(static_cast<std::size_t>(count), u'_');
    });
    if (line_there) {
      p.Step(200, [&] { m_XLineWidth = TextWidthOnLCD(globals_, pad, text); });
      p.Step(210, [&] { m_XLineHeight = TextHeightOnLCD(globals_, pad, text); });
      p.Step(220, [&] {
        // The line is placed so that 85 percent of its height lies above the point at 80 percent
        // of the area: area height 200 at top 0 with line height 20 gives 160 - 17 = 143.
        m_XLineTop = LongSub(LongAdd(LongDiv(LongMul(m_SigAreaHeight, 8), 10), m_SigAreaTop),
                             LongDiv(LongMul(m_XLineHeight, 85), 100));
      });
      p.Step(230, [&] {
        const std::int16_t x = IntegerFromLong(m_XLineLeft), y = IntegerFromLong(m_XLineTop),
                           w = IntegerFromLong(m_XLineWidth), h = IntegerFromLong(m_XLineHeight);
        Required(m_Scrivex1).LCDWriteFile(1, 0, x, y, w, h, 0, String());
      });
      // Destination 1 leaves g_LcdClear unchanged in LCDWriteString.
      p.Step(240, [&] { LCDWriteString(1, 3, m_XLineLeft, m_XLineTop, m_XLineWidth, m_XLineHeight, text); });
      p.Step(250, [&] { m_XLineLoaded = true; });
    }
  }
  if (line_there) {
    // Mode 3 is non-zero, so LCDRefresh always sends it and marks the LCD as not clear.
    p.Step(270, [&] { LCDRefresh(3, m_XLineLeft, m_XLineTop, m_XLineWidth, m_XLineHeight); });
  }
}

void SignCaptureForm::DisableSigning() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"DisableSigning");
  // A 1 by 1 area at the origin leaves almost nowhere to ink, as while the fingerprint reader
  // captures.
  p.Step(10, [&] { Required(m_Scrivex1).SetLcdInkArea(0, 0, 1, 1); });
  p.Step(20, [&] { Required(m_Scrivex1).SetSigningArea(1, 0, 0, 1, 1); });
}

void SignCaptureForm::ClearSigLocal() {
  // The event handler may drop the window; it stays alive to the end of this call.
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ClearSigLocal");
  p.Step(10, [&] { Required(m_Scrivex1).ClearTablet(); });
  p.Step(20, [&] { Refresh(); });
  p.Step(30, [&] { Required(m_Scrivex1).SetKeyString(globals_.g_PadKeyString); });
  p.Step(40, [&] { Required(m_Scrivex1).SetEncryptionMode(0); });
  if (p.Test(50, [&] { return globals_.g_HasLcd; })) {
    // state holds the tablet state read before forcing it to 1; step 130 restores it after the LCD
    // clear and the event.
    std::int16_t state = 0;
    p.Step(70, [&] { state = CInt(Variant(Required(m_Scrivex1).TabletState())); });
    if (p.Test(80, [&] { return state != 1; })) {
      p.Step(90, [&] { Required(m_Scrivex1).SetTabletState(1); });
    }
    p.Step(110, [&] { ClearLCD(); });
    p.Step(120, [&] { RaiseEvent(&SignCaptureFormEvents::NewDataNotification); });
    p.Step(130, [&] { Required(m_Scrivex1).SetTabletState(state); });
  }
  p.Step(145, [&] { Required(m_Scrivex1).SetVisible(true); });
}

}  // namespace plumeta
