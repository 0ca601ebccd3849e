#include "capture/LcdButton.h"

#include "automation/Conversions.h"
#include "automation/IntegerArithmetic.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"
#include "support/LcdText.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

namespace {

// The entry of g_LcdButtons at an index, or null when the table has no such index.
std::shared_ptr<LcdButton>* Entry(GlobalVars& globals, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= globals.g_LcdButtons.size()) return nullptr;
  return &globals.g_LcdButtons[static_cast<std::size_t>(index)];
}

}  // namespace

LcdButton::LcdButton(GlobalVars& globals) : globals_(globals) {}

// The pad control is reached only while the window lives: a button whose
// window is gone has no pad control, as one that was never initialised.
std::shared_ptr<PadControl> LcdButton::Scrivex1() const {
  if (m_Parent.expired()) return nullptr;
  return m_Scrivex1.lock();
}

void LcdButton::SetPressed(bool v) {
  Procedure p = Begin(globals_, modules::kLcdButton, u"Pressed");
  if (p.Test(10, [&] { return !m_Visible; })) {
    p.Step(20, [&] { m_Pressed = false; });
    return;
  }
  if (p.Test(50, [&] { return v == m_Pressed; })) return;
  if (p.Test(60, [&] { return v; })) {
    p.Step(70, [&] {
      Required(Parent()).LCDRefresh(1, m_Left, LongAdd(m_Top, 2), m_Width, LongSub(m_Height, 4));
    });
  } else {
    p.Step(90, [&] { Required(Parent()).LCDRefresh(2, m_Left, m_Top, m_Width, m_Height); });
  }
  p.Step(120, [&] { m_Pressed = v; });
}

void LcdButton::Init(const std::shared_ptr<SignCaptureForm>& i_Parent, std::int16_t i_HotSpotId,
                     std::int32_t i_Left, std::int32_t i_Top, const String& i_Text, std::int32_t i_FontHeight,
                     const String& i_FontName) {
  Procedure p = Begin(globals_, modules::kLcdButton, u"Init");
  p.Step(5, [&] { m_Parent = i_Parent; });
  p.Step(10, [&] { m_Scrivex1 = Required(i_Parent).Scrivex1(); });
  p.Step(20, [&] { m_FontHeight = i_FontHeight; });
  p.Step(30, [&] { m_Text = i_Text; });
  p.Step(40, [&] { m_HotSpotId = i_HotSpotId; });
  p.Step(50, [&] { m_FontName = i_FontName; });
  if (p.Test(60, [&] { return UBoundEx(globals_.g_LcdButtons) < i_HotSpotId; })) {
    p.Step(70, [&] { globals_.g_LcdButtons.resize(static_cast<std::size_t>(i_HotSpotId) + 1); });
  }
  p.Step(90, [&] {
    std::shared_ptr<LcdButton>* entry = Entry(globals_, i_HotSpotId);
    if (entry == nullptr) Raise(err::kSubscriptOutOfRange);
    entry->reset();
  });
  p.Step(100, [&] { Required(Scrivex1()).LCDSetFont(i_FontHeight, 0, 0, 0, 0, 0, m_FontName); });
  p.Step(110, [&] { m_Top = i_Top; });
  p.Step(120, [&] { m_Left = i_Left; });
  p.Step(130, [&] { m_Width = LongAdd(TextWidthOnLCD(globals_, Scrivex1(), m_Text), 2); });
  p.Step(140, [&] { m_Height = LongAdd(TextHeightOnLCD(globals_, Scrivex1(), m_Text), 2); });
  p.Step(150, [&] { ResetAfterDisconnect(); });
}

void LcdButton::ResetAfterDisconnect() {
  Procedure p = Begin(globals_, modules::kLcdButton, u"ResetAfterDisconnect");
  p.Step(10, [&] { ClearedExternally(); });
  p.Step(20, [&] { m_InBackground = false; });
}

void LcdButton::ClearedExternally() {
  Procedure p = Begin(globals_, modules::kLcdButton, u"ClearedExternally");
  p.Step(10, [&] { m_Visible = false; });
  p.Step(20, [&] { m_Pressed = false; });
}

bool LcdButton::CheckIfPressed() {
  Procedure p = Begin(globals_, modules::kLcdButton, u"CheckIfPressed");
  if (p.Test(10, [&] { return m_Visible; })) {
    p.Step(20, [&] { SetPressed(Required(Scrivex1()).KeyPadQueryHotSpot(m_HotSpotId) > 0); });
  } else {
    p.Step(40, [&] { SetPressed(false); });
  }
  bool result = false;
  p.Step(60, [&] { result = m_Pressed; });
  return result;
}

void LcdButton::Show() {
  // The table may hold the last reference to a button; it stays alive to the end of the call.
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kLcdButton, u"Show");
  if (p.Test(10, [&] { return m_Visible; })) return;
  p.Step(20, [&] { Required(Scrivex1()).LCDSetFont(m_FontHeight, 0, 0, 0, 0, 0, m_FontName); });
  // In background memory the button is the rectangle with its top and bottom
  // two rows set, a clear band between them and the text in that band.
  auto write_file = [&](std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const std::int16_t x16 = IntegerFromLong(x), y16 = IntegerFromLong(y), w16 = IntegerFromLong(w),
                       h16 = IntegerFromLong(h);
    Required(Scrivex1()).LCDWriteFile(1, mode, x16, y16, w16, h16, 0, String());
  };
  if (p.Test(30, [&] { return !m_InBackground; })) {
    p.Step(40, [&] { write_file(0, m_Left, m_Top, m_Width, m_Height); });
    p.Step(50, [&] { write_file(1, m_Left, LongAdd(m_Top, 2), m_Width, LongSub(m_Height, 4)); });
    p.Step(60, [&] { write_file(1, m_Left, m_Top, m_Width, m_Height); });
    p.Step(70, [&] {
      Required(Parent()).LCDWriteString(1, 3, LongAdd(m_Left, 1), LongAdd(m_Top, 1), m_Width, m_Height,
                                        m_Text);
    });
    p.Step(80, [&] { m_InBackground = true; });
  }
  p.Step(100, [&] {
    const std::int16_t x = IntegerFromLong(m_Left), y = IntegerFromLong(m_Top), w = IntegerFromLong(m_Width),
                       h = IntegerFromLong(m_Height);
    Required(Scrivex1()).KeyPadAddHotSpot(m_HotSpotId, 1, x, y, w, h);
  });
  // Only a button of a living window enters the table: the window's end empties
  // its entries, and nothing may put them back afterwards.
  p.Step(110, [&] {
    if (!Parent()) Raise(err::kObjectNotSet);
    if (std::shared_ptr<LcdButton>* entry = Entry(globals_, m_HotSpotId)) *entry = shared_from_this();
  });
  p.Step(120, [&] { Required(Parent()).LCDRefresh(3, m_Left, m_Top, m_Width, m_Height); });
  p.Step(130, [&] { m_Visible = true; });
}

void LcdButton::Hide() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kLcdButton, u"Hide");
  if (p.Test(10, [&] { return m_Visible; })) {
    p.Step(20, [&] { Required(Parent()).LCDRefresh(0, m_Left, m_Top, m_Width, m_Height); });
  }
  p.Step(40, [&] {
    if (std::shared_ptr<LcdButton>* entry = Entry(globals_, m_HotSpotId)) entry->reset();
  });
  p.Step(50, [&] { ReloadAllHotSpots(); });
  p.Step(60, [&] { m_Visible = false; });
}

void LcdButton::ReloadAllHotSpots() {
  Procedure p = Begin(globals_, modules::kLcdButton, u"ReloadAllHotSpots");
  p.Step(30, [&] { Required(Scrivex1()).KeyPadClearHotSpotList(); });
  std::int32_t i = 0;
  p.Step(40, [&] { i = 0; });
  // The table may change while the pad is called; each entry is read as it stands then.
  while (p.Test(50, [&] { return i <= UBoundEx(globals_.g_LcdButtons); })) {
    std::shared_ptr<LcdButton> button;
    p.Step(60, [&] {
      if (std::shared_ptr<LcdButton>* entry = Entry(globals_, i)) button = *entry;
    });
    if (p.Test(70, [&] { return button != nullptr; })) {
      p.Step(80, [&] {
        const LcdButton& b = *button;
        const std::int16_t x = IntegerFromLong(b.m_Left), y = IntegerFromLong(b.m_Top),
                           w = IntegerFromLong(b.m_Width), h = IntegerFromLong(b.m_Height);
        Required(b.Scrivex1()).KeyPadAddHotSpot(b.m_HotSpotId, 1, x, y, w, h);
      });
    }
    p.Step(100, [&] { i = LongAdd(i, 1); });
  }
}

}  // namespace plumeta
