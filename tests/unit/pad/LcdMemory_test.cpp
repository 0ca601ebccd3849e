// The LCD memories on their own: lines and pictures stay inside, far-off input is cheap.

#include "pad/LcdMemory.h"

#include <gtest/gtest.h>

namespace plumeta::pad {
namespace {

using Plane = LcdMemory::Plane;

int Count(const LcdMemory& lcd, Plane plane) {
  int n = 0;
  for (int y = 0; y < lcd.Height(); ++y)
    for (int x = 0; x < lcd.Width(); ++x) n += lcd.Pixel(plane, x, y) ? 1 : 0;
  return n;
}

TEST(LcdMemory, LinesStayInTheirClipAndFarEndsDrawNothing) {
  LcdMemory lcd(320, 240);
  lcd.Line(Plane::kDisplay, 0, 0, 319, 239, Rect{0, 0, 320, 240});
  EXPECT_EQ(Count(lcd, Plane::kDisplay), 320);
  lcd.ClearAll();
  lcd.Line(Plane::kDisplay, -10, 5, 400, 5, Rect{10, 0, 20, 240});
  EXPECT_EQ(Count(lcd, Plane::kDisplay), 20);
  lcd.ClearAll();
  // Ends far beyond the LCD would make a walk of billions of steps: nothing is drawn.
  lcd.Line(Plane::kDisplay, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Rect{0, 0, 320, 240});
  lcd.Line(Plane::kDisplay, 0, 0, 0, 2000000000, Rect{0, 0, 320, 240});
  EXPECT_EQ(Count(lcd, Plane::kDisplay), 0);
}

TEST(LcdMemory, PicturesAreClipped) {
  LcdMemory lcd(16, 8);
  LcdBitmap b;
  b.width = 4;
  b.height = 4;
  b.pixels.assign(16, 1);
  lcd.Draw(Plane::kBackground, 14, 6, b, lcd.Bounds());
  EXPECT_EQ(Count(lcd, Plane::kBackground), 4);
  lcd.Draw(Plane::kBackground, -2, -2, b, Rect{0, 0, 1, 1});
  EXPECT_EQ(Count(lcd, Plane::kBackground), 5);
  lcd.Draw(Plane::kBackground, INT32_MAX - 1, 0, b, lcd.Bounds());
  EXPECT_EQ(Count(lcd, Plane::kBackground), 5);
  EXPECT_EQ(Count(lcd, Plane::kDisplay), 0);
}

TEST(LcdMemory, PadWithoutLcdHasEmptyMemories) {
  LcdMemory lcd(0, 0);
  lcd.Complement(Plane::kDisplay, Rect{0, 0, 10, 10});
  lcd.SetPixel(Plane::kDisplay, 0, 0, true);
  EXPECT_FALSE(lcd.Pixel(Plane::kDisplay, 0, 0));
}

}  // namespace
}  // namespace plumeta::pad
