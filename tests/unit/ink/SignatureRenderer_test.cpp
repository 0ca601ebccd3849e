/*
 * Tests RenderSignature. It checks the default 1000 x 350 white image for no ink, and the mapping
 * of the logical area onto the image in mode 0. Justify mode 5 must fit the ink into margins
 * keeping its shape, even with oversized margins and a single dot. Pen width must show in pixel
 * counts, and antialiasing must add grey pixels. Time stamps and annotations appear only with
 * fonts, and bad sizes are refused. The helpers measure results from the box of dark pixels (grey
 * below 128) and from counts of grey pixels.
 */
#include "ink/SignatureRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/FakeFonts.h"
#include "ink/InkError.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

bool Dark(const Raster& image, int x, int y) { return GreyOf(image.At(x, y)) < 128; }

// A box of pixels, inclusive; invalid while empty.
struct Box {
  // r and b start at -1, so a default box is invalid; the edges are inclusive, hence width r - l +
  // 1.
  int l = 0, t = 0, r = -1, b = -1;
  bool isValid() const { return r >= l && b >= t; }
  int left() const { return l; }
  int top() const { return t; }
  int right() const { return r; }
  int bottom() const { return b; }
  int width() const { return r - l + 1; }
  struct Point {
    int px, py;
    int x() const { return px; }
    int y() const { return py; }
  };
  // Integer division rounds toward zero: l = 3 and r = 6 give 4.
  Point center() const { return {(l + r) / 2, (t + b) / 2}; }
};

// The box of dark pixels, or an invalid box when there are none.
Box InkBox(const Raster& image) {
  // The box starts inverted, l at the width and r at -1, so the first dark pixel sets all four
  // edges. With none, r stays below l and the box is invalid.
  Box box{image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Dark(image, x, y)) {
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        box.r = std::max(box.r, x);
        box.b = std::max(box.b, y);
      }
  return box;
}

int CountNotWhiteOrBlack(const Raster& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int g = GreyOf(image.At(x, y));
      // Counts only pixels strictly between black (0) and white (255).
      n += g > 0 && g < 255;
    }
  return n;
}

Signature Line(std::int32_t lw, std::int32_t lh, InkPoint from, InkPoint to) {
  Signature sig;
  sig.logical_width = lw;
  sig.logical_height = lh;
  sig.strokes.push_back(Stroke{{from, to}});
  return sig;
}

TEST(SignatureRendererTest, EmptyInkGivesAWhiteImageOfTheDefaultSize) {
  const Raster image = RenderSignature(Signature{}, RenderOptions{});
  EXPECT_EQ(image.width, 1000);
  EXPECT_EQ(image.height, 350);
  EXPECT_FALSE(InkBox(image).isValid());
}

// With pen width 1, x 500 of 2000 maps to 100 of 400 pixels, 1500 to 300, and y 300 of 600 to 50
// of 100, within one pixel.
TEST(SignatureRendererTest, ModeZeroMapsTheLogicalAreaOntoTheImage) {
  RenderOptions o;
  o.width = 400;
  o.height = 100;
  o.pen_width = 1;
  // From a quarter to three quarters of a 2000 x 600 tablet, at mid height.
  const Box box = InkBox(RenderSignature(Line(2000, 600, {500, 300, 0}, {1500, 300, 10}), o));
  EXPECT_NEAR(box.left(), 100, 1);
  EXPECT_NEAR(box.right(), 300, 1);
  EXPECT_NEAR(box.top(), 50, 1);
  EXPECT_NEAR(box.bottom(), 50, 1);
}

TEST(SignatureRendererTest, ModeFiveFitsTheInkIntoTheMarginsKeepingItsShape) {
  RenderOptions o;
  o.width = 400;
  o.height = 200;
  o.pen_width = 1;
  o.justify_mode = 5;
  o.justify_x = 200;  // logical units: 200 of 2000 is 40 pixels of 400
  o.justify_y = 60;   // 60 of 600 is 20 pixels of 200
  // A small diagonal in the tablet's corner: 100 x 50 logical units.
  Signature sig = Line(2000, 600, {10, 10, 0}, {110, 60, 10});
  const Box box = InkBox(RenderSignature(sig, o));
  // The inner area is 320 x 160; the 2:1 ink fills its width and is centred vertically.
  EXPECT_NEAR(box.left(), 40, 1);
  EXPECT_NEAR(box.right(), 360, 1);
  EXPECT_NEAR(box.top(), 20, 1);
  EXPECT_NEAR(box.bottom(), 180, 1);

  // Ink 50 x 100 scaled by 1.6 is 80 x 160, centred across 400: (400 - 80) / 2 = 160 to 240.
  sig.strokes[0].points[1] = {60, 110, 10};  // now 50 x 100: fills the height, centred across
  const Box tall = InkBox(RenderSignature(sig, o));
  EXPECT_NEAR(tall.top(), 20, 1);
  EXPECT_NEAR(tall.bottom(), 180, 1);
  EXPECT_NEAR(tall.left(), 160, 1);
  EXPECT_NEAR(tall.right(), 240, 1);
}

// Margins of 5000 logical units exceed the whole image, and a one-point stroke has no extent, yet
// the dot must land near the centre (50, 25).
TEST(SignatureRendererTest, ModeFiveSurvivesMarginsLargerThanTheImageAndASingleDot) {
  RenderOptions o;
  o.width = 100;
  o.height = 50;
  o.pen_width = 3;
  o.justify_mode = 5;
  o.justify_x = 5000;
  o.justify_y = 5000;
  Signature dot;
  dot.logical_width = 2000;
  dot.logical_height = 600;
  dot.strokes.push_back(Stroke{{{1234, 321, 0}}});
  const Box box = InkBox(RenderSignature(dot, o));
  // Asserted first so that center() is never read from an empty box.
  ASSERT_TRUE(box.isValid());
  EXPECT_NEAR(box.center().x(), 50, 2);
  EXPECT_NEAR(box.center().y(), 25, 2);
}

TEST(SignatureRendererTest, PenWidthAndAntiAliasingShowInThePixels) {
  RenderOptions o;
  o.width = 200;
  o.height = 100;
  o.pen_width = 9;
  const Signature sig = Line(200, 100, {20, 50, 0}, {180, 50, 10});
  const Raster sharp = RenderSignature(sig, o);
  int column = 0;
  // Counts dark pixels down column 100 across the horizontal line at y = 50; pen width 9 gives
  // about 9.
  for (int y = 0; y < 100; ++y) column += Dark(sharp, 100, y);
  EXPECT_NEAR(column, 9, 1);
  // Without antialiasing every pixel is pure black or pure white.
  EXPECT_EQ(CountNotWhiteOrBlack(sharp), 0);

  o.antialias = true;
  // A slanted line crosses pixels partly, so antialiasing must give more than 50 grey pixels.
  const Signature slanted = Line(200, 100, {20, 20, 0}, {180, 70, 10});
  EXPECT_GT(CountNotWhiteOrBlack(RenderSignature(slanted, o)), 50);
}

TEST(SignatureRendererTest, TimeStampIsDrawnOnlyWhenSwitchedOn) {
  fakes::FakeFonts fonts;
  RenderOptions o;
  o.time_stamp = u"2024-03-05 07:08:09";
  // A time stamp text alone draws nothing.
  EXPECT_FALSE(InkBox(RenderSignature(Signature{}, o, &fonts)).isValid());
  o.image_time_stamp = true;
  // This call passes no fonts object, so nothing is drawn even with the switch on.
  EXPECT_FALSE(InkBox(RenderSignature(Signature{}, o)).isValid()) << "without fonts no caption";
  const Box box = InkBox(RenderSignature(Signature{}, o, &fonts));
  ASSERT_TRUE(box.isValid());
  // The caption sits below half the default height of 350.
  EXPECT_GT(box.top(), 350 / 2);  // at the bottom
  EXPECT_LT(box.left(), 50);      // on the left
  EXPECT_GT(box.width(), 100);

  RenderOptions annotated;
  annotated.annotation = u"Contract 42";
  // The annotation is drawn with no switch set, when fonts are given, and sits in the upper half.
  const Box note = InkBox(RenderSignature(Signature{}, annotated, &fonts));
  ASSERT_TRUE(note.isValid());
  EXPECT_LT(note.bottom(), 350 / 2);  // at the top
}

TEST(SignatureRendererTest, SizesOutsideTheLimitsAreRefused) {
  // Zero, negative and over-10000 sides are refused; 6000 x 6000 has both sides within 10000 yet
  // is refused as well.
  for (auto [w, h] : {std::pair{0, 350}, {1000, 0}, {-5, 350}, {10001, 10}, {10, 10001}, {6000, 6000}}) {
    RenderOptions o;
    o.width = w;
    o.height = h;
    EXPECT_THROW(RenderSignature(Signature{}, o), InkError) << w << " x " << h;
  }
  RenderOptions thin;
  thin.width = 1;
  thin.height = 1;
  thin.pen_width = -4;
  // A 1 x 1 image with a negative pen width still renders without throwing.
  const Raster one = RenderSignature(testing::SampleSignature(), thin);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.height, 1);
}

}  // namespace
}  // namespace plumeta::ink
