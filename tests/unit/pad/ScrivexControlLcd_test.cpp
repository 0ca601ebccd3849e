// The LCD of our control: the effects of the text write (103), LCDWriteFile
// (102) and the refresh (105) on the display and background memories, as the
// program relies on them; fonts; hot spots.

#include <gtest/gtest.h>

#include "PadTestSupport.h"
#include "adapters/qt/pad/LcdFontRenderer.h"
#include "automation/Conversions.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

using Plane = LcdMemory::Plane;

Variant I(std::int32_t v) { return static_cast<std::int16_t>(v); }

// Calls a member by dispatch id with 16-bit arguments, as the program does.
void CallId(PadControl& c, DispId id, std::vector<Variant> args) {
  c.InvokeById(id, InvokeKind::Method, args);
}
void WriteFile(PadControl& c, int dest, int mode, Rect r) {
  CallId(c, pad::kLCDWriteFile, {I(dest), I(mode), I(r.x), I(r.y), I(r.w), I(r.h), I(0), String()});
}
void WriteText(PadControl& c, int dest, int x, int y, int w, int h, const String& text) {
  CallId(c, pad::kLcdWriteText, {I(dest), I(3), I(x), I(y), I(w), I(h), I(0), text});
}
void Refresh(PadControl& c, int mode, Rect r) {
  CallId(c, pad::kLcdRefresh, {I(mode), I(r.x), I(r.y), I(r.w), I(r.h)});
}
void SetFont(PadControl& c, int height, const String& face) {
  CallId(c, pad::kLCDSetFont, {I(height), I(0), I(0), I(0), I(0), I(0), face});
}

using testing::CountSet;
bool RowAllSet(const LcdMemory& lcd, Plane plane, int y, int x0, int x1) {
  for (int x = x0; x < x1; ++x)
    if (!lcd.Pixel(plane, x, y)) return false;
  return true;
}
bool SameInside(const LcdMemory& lcd, Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (lcd.Pixel(Plane::kDisplay, x, y) != lcd.Pixel(Plane::kBackground, x, y)) return false;
  return true;
}

class LcdTest : public ::testing::Test {
 protected:
  testing::PadRig rig;
  std::shared_ptr<ScrivexControl> ctl = rig.factory->CreateHostedControl();
  LcdMemory& lcd = rig.factory->Device().Lcd();
  const Rect all{0, 0, 320, 240};
};

// A button as the program draws it: clear, complement the inner band,
// complement the whole rectangle -> a frame of two rows at top and bottom,
// all in background memory; refreshes then show, press, restore and hide it.
TEST_F(LcdTest, ButtonImageAndRefreshModes) {
  const Rect button{0, 50, 30, 20};
  const Rect band{0, 52, 30, 16};
  // Background starts fully set, so the clear is seen.
  WriteFile(*ctl, 1, 1, all);
  WriteFile(*ctl, 1, 0, button);
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, button), 0);
  EXPECT_TRUE(lcd.Pixel(Plane::kBackground, 30, 50));  // just outside stays
  WriteFile(*ctl, 1, 0, all);                          // back to a clear background
  WriteFile(*ctl, 1, 1, band);
  WriteFile(*ctl, 1, 1, button);
  for (int y : {50, 51, 68, 69}) EXPECT_TRUE(RowAllSet(lcd, Plane::kBackground, y, 0, 30)) << y;
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, band), 0);
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, all), 4 * 30);
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 0) << "background writes leave the display alone";

  Refresh(*ctl, 3, button);  // copy background to the display
  EXPECT_TRUE(SameInside(lcd, button));
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 4 * 30);

  Refresh(*ctl, 1, band);  // pressed look: the band complemented on the display only
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, band), 30 * 16);
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, band), 0);

  Refresh(*ctl, 2, button);  // normal look again from background memory
  EXPECT_TRUE(SameInside(lcd, button));
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 4 * 30);

  Refresh(*ctl, 0, button);  // hidden: the display rectangle cleared, background kept
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 0);
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, all), 4 * 30);
}

// Refresh modes act on their rectangle only.
TEST_F(LcdTest, RefreshTouchesOnlyItsRectangle) {
  WriteFile(*ctl, 1, 1, all);
  const Rect r{100, 100, 10, 5};
  Refresh(*ctl, 3, r);
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 50);
  Refresh(*ctl, 1, Rect{0, 0, 20, 20});
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 50 + 400);
  Refresh(*ctl, 0, Rect{0, 0, 10, 20});
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 50 + 200);
  Refresh(*ctl, 2, Rect{0, 0, 320, 1});  // row 0 restored from the (set) background
  EXPECT_TRUE(RowAllSet(lcd, Plane::kDisplay, 0, 0, 320));
}

TEST_F(LcdTest, TextGoesToItsDestinationOnly) {
  SetFont(*ctl, 19, u"Arial");
  WriteText(*ctl, 1, 5, 5, 0, 0, u"CLR");
  const int drawn = CountSet(lcd, Plane::kBackground, all);
  EXPECT_GT(drawn, 20);
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), 0);
  // Every drawn pixel lies in the text's measured box.
  const std::int32_t size = ctl->GetLCDStringSize(u"CLR");
  const Rect box{5, 5, size & 0xFFFF, size >> 16};
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, box), drawn);

  WriteText(*ctl, 0, 5, 100, 0, 0, u"CLR");
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), drawn);
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, all), drawn);
}

TEST_F(LcdTest, TextIsClippedToAGivenRectangle) {
  SetFont(*ctl, 28, u"Arial");
  WriteText(*ctl, 0, 10, 10, 12, 8, u"WWWW");
  EXPECT_GT(CountSet(lcd, Plane::kDisplay, Rect{10, 10, 12, 8}), 0);
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), CountSet(lcd, Plane::kDisplay, Rect{10, 10, 12, 8}));
}

// Rectangles that reach beyond the LCD are cut; nothing outside is touched and nothing fails.
TEST_F(LcdTest, RectanglesBeyondTheLcdAreCut) {
  const struct {
    Rect r;
    int expected;
  } cases[] = {
      {{-5, -5, 10, 10}, 25},     {{315, 235, 100, 100}, 25},          {{0, 0, -1, 10}, 0},
      {{32767, 0, 32767, 10}, 0}, {{-32768, -32768, 32767, 32767}, 0}, {{0, 0, 0, 0}, 0},
      {{300, 0, 32767, 1}, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r.x << "," << c.r.y << "," << c.r.w << "," << c.r.h);
    ctl->ClearLCD();
    WriteFile(*ctl, 1, 1, c.r);
    Refresh(*ctl, 1, c.r);
    EXPECT_EQ(CountSet(lcd, Plane::kBackground, all), c.expected);
    EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all), c.expected);
  }
}

TEST_F(LcdTest, ClearLcdClearsBothMemories) {
  WriteFile(*ctl, 1, 1, all);
  Refresh(*ctl, 3, all);
  std::vector<Variant> none;
  ctl->InvokeByName(u"ClearLCD", InvokeKind::Method, none);
  EXPECT_EQ(CountSet(lcd, Plane::kDisplay, all) + CountSet(lcd, Plane::kBackground, all), 0);
}

TEST_F(LcdTest, ValuesWithoutMeaningAreRefusedClearly) {
  const struct {
    std::function<void()> call;
    const char16_t* description;
  } cases[] = {
      {[&] { WriteFile(*ctl, 2, 0, all); },
       u"Scrivex: LCDWriteFile takes destination 0 (display) or 1 (background)"},
      {[&] { WriteFile(*ctl, 1, 5, all); }, u"Scrivex: LCDWriteFile takes mode 0 (clear) or 1 (complement)"},
      {[&] { Refresh(*ctl, 4, all); }, u"Scrivex: the refresh takes modes 0 to 3"},
      {[&] {
         std::vector<Variant> a{I(1), I(0), I(0), I(0), I(1), I(1), I(0), String(u"logo.bmp")};
         ctl->InvokeById(pad::kLCDWriteFile, InvokeKind::Method, a);
       },
       u"Scrivex: LCDWriteFile draws no files; the file name must be empty"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::kInvalidProcedureCall);
      EXPECT_EQ(e.Description(), c.description);
    }
  }
  EXPECT_EQ(CountSet(lcd, Plane::kBackground, all), 0);
}

// Widths and heights come from the font last set: the proportional face
// measures narrow letters narrower, the monospaced face does not; a larger
// height measures taller.
TEST_F(LcdTest, StringSizeIsMeasuredWithTheFontSet) {
  auto width = [&](const String& t) { return ctl->GetLCDStringSize(t) & 0xFFFF; };
  auto height = [&](const String& t) { return ctl->GetLCDStringSize(t) >> 16; };
  SetFont(*ctl, 19, u"Courier New");
  EXPECT_EQ(width(u"iiii"), width(u"MMMM"));
  const int courier = width(u"iiii");
  const int courier_height = height(u"OK ");
  SetFont(*ctl, 19, u"Arial");
  EXPECT_LT(width(u"iiii"), width(u"MMMM"));
  EXPECT_LT(width(u"iiii"), courier);
  EXPECT_GT(width(u"OK "), width(u"OK"));  // the trailing blank counts
  EXPECT_GE(height(u"x"), 19);
  EXPECT_LE(height(u"x"), 19 * 3 / 2);
  SetFont(*ctl, 28, u"Arial");
  EXPECT_GT(height(u"x"), courier_height);
  EXPECT_EQ(width(u""), 0);
}

TEST_F(LcdTest, FontFacesResolveToTheirMetricStandIns) {
  LcdFontRenderer font;
  font.SetFont(19, u"Arial");
  EXPECT_EQ(font.ResolvedFamily(), "Liberation Sans");
  font.SetFont(19, u"Courier New");
  EXPECT_EQ(font.ResolvedFamily(), "Liberation Mono");
}

// A window-less control has no LCD: it reports none and its LCD calls change nothing.
TEST(LcdWindowless, HasNoLcd) {
  testing::PadRig rig;
  auto render = rig.factory->CreateWindowlessControl();
  EXPECT_EQ(render->LcdSize(), 0);
  WriteFile(*render, 1, 1, Rect{0, 0, 320, 240});
  Refresh(*render, 3, Rect{0, 0, 320, 240});
  EXPECT_EQ(CountSet(rig.factory->Device().Lcd(), Plane::kDisplay, Rect{0, 0, 320, 240}), 0);
  EXPECT_EQ(render->KeyPadQueryHotSpot(0), 0);
}

TEST(LcdModels, LcdSizeIsPackedPerModel) {
  const struct {
    const char* model;
    std::int32_t packed;
  } cases[] = {{"LumavoLCD4X3", (240 << 16) | 320}, {"LumavoLCD1X5", (64 << 16) | 240}, {"LumavoPad", 0}};
  for (const auto& c : cases) {
    testing::PadRig rig(c.model);
    auto ctl = rig.factory->CreateHostedControl();
    std::vector<Variant> none;
    EXPECT_EQ(CLng(ctl->InvokeById(pad::kLcdSize, InvokeKind::PropertyGet, none)), c.packed) << c.model;
  }
}

}  // namespace
}  // namespace plumeta::pad
