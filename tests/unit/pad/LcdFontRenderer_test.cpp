// The LCD font: a height is the whole line of text, so lines one height apart never overlap.

#include "adapters/qt/pad/LcdFontRenderer.h"

#include <gtest/gtest.h>

namespace plumeta::pad {
namespace {

// The first and last rows of a picture that hold a set pixel; {-1, -1} for none.
std::pair<int, int> InkedRows(const LcdBitmap& b) {
  int first = -1, last = -1;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (b.At(x, y)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

TEST(LcdFontRenderer, ALineOfTextIsAsHighAsTheFontAndFillsIt) {
  LcdFontRenderer font;
  for (const char16_t* face : {u"Arial", u"Courier New"}) {
    for (const int height : {12, 19, 28, 64}) {
      font.SetFont(height, face);
      const std::string what = ToUtf8(face) + " " + std::to_string(height);
      EXPECT_EQ(font.TextHeight(), height) << what;
      const LcdBitmap text = font.Render(u"Hgjp|");
      EXPECT_EQ(text.height, height) << what;
      const auto [first, last] = InkedRows(text);
      ASSERT_GE(first, 0) << what;
      EXPECT_GE(last - first + 1, height * 7 / 10) << what << ": the letters use the line";
    }
  }
}

}  // namespace
}  // namespace plumeta::pad
