// The fonts on Qt: LCD texts are LcdFontRenderer's, in whole pixels; captions drawn into images
// by the ink's renderer sit where they belong (the time stamp at the bottom left, the annotation
// at the top left) and are grey at their edges only when smoothed.
#include "adapters/qt/pad/QtFonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adapters/qt/pad/LcdFontRenderer.h"
#include "ink/SignatureRenderer.h"

namespace plumeta::pad {
namespace {

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Valid() const { return right >= left; }
};

Box DarkBox(const ink::Raster& image) {
  Box box;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (ink::GreyOf(image.At(x, y)) < 128) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST(QtFonts, LcdTextsAreTheLcdFontsInWholePixels) {
  QtFonts fonts;
  LcdFontRenderer lcd;
  for (const auto& [face, height] : {std::pair<String, int>{u"Arial", 19}, {u"Courier New", 12}}) {
    lcd.SetFont(height, face);
    EXPECT_EQ(fonts.LcdTextWidth(face, height, u"Sign here"), lcd.TextWidth(u"Sign here"));
    const TextPicture text = fonts.LcdText(face, height, u"Sign here");
    const LcdBitmap bits = lcd.Render(u"Sign here");
    ASSERT_EQ(text.width, bits.width);
    ASSERT_EQ(text.height, bits.height);
    for (std::size_t i = 0; i < bits.pixels.size(); ++i) {
      ASSERT_EQ(text.coverage[i], bits.pixels[i] != 0 ? 255 : 0) << i;
    }
  }
}

// Widths are remembered per face, height and text: asked in turn for the same texts in other
// fonts, and for a text too long to be remembered, the answers stay the font's own.
TEST(QtFonts, LcdWidthsAreThoseOfTheFontAskedFor) {
  QtFonts fonts;
  LcdFontRenderer lcd;
  const String long_text(300, u'W');
  const std::pair<String, int> asked[] = {{u"Arial", 19}, {u"Arial", 12}, {u"Courier New", 19}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& [face, height] : asked) {
      lcd.SetFont(height, face);
      for (const String& text : {String(u"Sign here"), String(u"iii"), long_text}) {
        SCOPED_TRACE(std::to_string(round) + " " + std::to_string(height) + " " +
                     std::to_string(text.size()));
        EXPECT_EQ(fonts.LcdTextWidth(face, height, text), lcd.TextWidth(text));
      }
    }
  }
  EXPECT_NE(fonts.LcdTextWidth(u"Arial", 19, u"Sign here"), fonts.LcdTextWidth(u"Arial", 12, u"Sign here"));
  EXPECT_NE(fonts.LcdTextWidth(u"Arial", 19, u"iii"), fonts.LcdTextWidth(u"Courier New", 19, u"iii"));
}

TEST(QtFonts, CaptionsOfImagesSitWhereTheyBelong) {
  QtFonts fonts;
  ink::RenderOptions o;
  o.time_stamp = u"2024-03-05 07:08:09";
  o.image_time_stamp = true;
  const Box stamp = DarkBox(ink::RenderSignature(ink::Signature{}, o, &fonts));
  ASSERT_TRUE(stamp.Valid());
  EXPECT_GT(stamp.top, 350 / 2);  // at the bottom
  EXPECT_LT(stamp.left, 50);      // on the left
  EXPECT_GT(stamp.right - stamp.left, 100);

  ink::RenderOptions annotated;
  annotated.annotation = u"Contract 42\nsecond line";
  const Box note = DarkBox(ink::RenderSignature(ink::Signature{}, annotated, &fonts));
  ASSERT_TRUE(note.Valid());
  EXPECT_LT(note.bottom, 350 / 2);  // at the top
  EXPECT_GT(note.bottom - note.top, 30) << "two lines";
}

TEST(QtFonts, CaptionsAreGreyAtTheEdgesOnlyWhenSmoothed) {
  QtFonts fonts;
  auto greys = [](const TextPicture& t) {
    return std::count_if(t.coverage.begin(), t.coverage.end(),
                         [](std::uint8_t c) { return c > 0 && c < 255; });
  };
  const TextPicture sharp = fonts.Caption(u"Contract 42", 20, false);
  const TextPicture smooth = fonts.Caption(u"Contract 42", 20, true);
  EXPECT_GT(sharp.width, 50);
  EXPECT_GE(sharp.height, 20);
  EXPECT_EQ(greys(sharp), 0);
  EXPECT_GT(greys(smooth), 20);
  EXPECT_EQ(fonts.Caption(u"", 20, true).width, 0);
}

}  // namespace
}  // namespace plumeta::pad
