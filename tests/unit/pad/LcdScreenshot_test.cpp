// A picture of the LCD after the program's drawing of two buttons and a line
// of text in a platform's fonts, compared pixel by pixel with the platform's
// checked-in PNG. scripts/regenerate-golden.sh pad writes the PNG anew (after
// a deliberate change).

#include <gtest/gtest.h>

#include "automation/Conversions.h"
#include "helpers/GoldenPicture.h"
#include "helpers/PadPlatformRig.h"
#include "pad/PadWindowLook.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

Variant I(std::int32_t v) { return static_cast<std::int16_t>(v); }
void Id(PadControl& c, DispId id, std::vector<Variant> a) { c.InvokeById(id, InvokeKind::Method, a); }

// A button drawn as the program's LCD button shows it.
void ShowButton(PadControl& c, const String& text, const String& face, int font, int left, int top_percent) {
  Id(c, pad::kLCDSetFont, {I(font), I(0), I(0), I(0), I(0), I(0), face});
  std::vector<Variant> t{text};
  const std::int32_t size = CLng(c.InvokeByName(u"GetLCDStringSize", InvokeKind::Method, t));
  const int w = (size & 0xFFFF) + 2, h = ((size >> 16) & 0xFFFF) + 2;
  const int top = top_percent < 0 ? 240 - h - 1 : (240 * top_percent) / 100 - h / 2;
  Id(c, pad::kLCDWriteFile, {I(1), I(0), I(left), I(top), I(w), I(h), I(0), String()});
  Id(c, pad::kLCDWriteFile, {I(1), I(1), I(left), I(top + 2), I(w), I(h - 4), I(0), String()});
  Id(c, pad::kLCDWriteFile, {I(1), I(1), I(left), I(top), I(w), I(h), I(0), String()});
  Id(c, pad::kLcdWriteText, {I(1), I(3), I(left + 1), I(top + 1), I(w), I(h), I(0), text});
  std::vector<Variant> spot{I(0), I(1), I(left), I(top), I(w), I(h)};
  c.InvokeByName(u"KeyPadAddHotSpot", InvokeKind::Method, spot);
  Id(c, pad::kLcdRefresh, {I(3), I(left), I(top), I(w), I(h)});
}

ink::Raster DrawScene() {
  const auto rig = testing_support::MakePadPlatformRig();
  auto ctl = rig->CreateHostedControl();
  ShowButton(*ctl, u"CLR", u"Arial", 19, 0, 60);
  ShowButton(*ctl, u"OK ", u"Arial", 19, 0, -1);
  Id(*ctl, pad::kLCDSetFont, {I(19), I(0), I(0), I(0), I(0), I(0), String(u"Arial")});
  Id(*ctl, pad::kLcdWriteText, {I(0), I(3), I(50), I(0), I(0), I(0), I(0), String(u"Please sign below")});
  return LcdPicture(rig->Device().Lcd(), LcdMemory::Plane::kDisplay, 2);
}

TEST(LcdScreenshot, TwoButtonsAndALineOfText) {
  const ink::Raster actual = DrawScene();
  testing_support::ExpectMatchesGolden(actual, PLUMETA_PAD_GOLDEN_DIR, "lcd_two_buttons_and_text",
                                       "scripts/regenerate-golden.sh pad");
}

// The picture shows what the memories hold: two framed buttons at the left
// edge and dark text pixels, nothing to the right of the text's line.
TEST(LcdScreenshot, PictureFollowsTheDisplayMemory) {
  const ink::Raster image = DrawScene();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  auto dark = [&](int x, int y) { return ink::GreyOf(image.At(2 * x, 2 * y)) < 100; };
  int text_pixels = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 50; x < 320; ++x) text_pixels += dark(x, y) ? 1 : 0;
  EXPECT_GT(text_pixels, 100);
  EXPECT_TRUE(dark(0, 239 - 2)) << "the OK button's bottom frame";
  EXPECT_FALSE(dark(319, 239));
}

}  // namespace
}  // namespace plumeta::pad
