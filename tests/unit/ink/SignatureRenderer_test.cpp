#include "ink/SignatureRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "ink/InkError.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

// Texts need fonts, and fonts need a QGuiApplication (offscreen is enough); it lives for one test.
class GuiApplication {
 public:
  GuiApplication() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[10] = "ink_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The box of dark pixels, or an invalid rectangle when there are none.
QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Dark(image, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

int CountNotWhiteOrBlack(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(image.pixel(x, y));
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
  const QImage image = RenderSignature(Signature{}, RenderOptions{});
  EXPECT_EQ(image.size(), QSize(1000, 350));
  EXPECT_FALSE(InkBox(image).isValid());
}

TEST(SignatureRendererTest, ModeZeroMapsTheLogicalAreaOntoTheImage) {
  RenderOptions o;
  o.width = 400;
  o.height = 100;
  o.pen_width = 1;
  // From a quarter to three quarters of a 2000 x 600 tablet, at mid height.
  const QRect box = InkBox(RenderSignature(Line(2000, 600, {500, 300, 0}, {1500, 300, 10}), o));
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
  const QRect box = InkBox(RenderSignature(sig, o));
  // The inner area is 320 x 160; the 2:1 ink fills its width and is centred vertically.
  EXPECT_NEAR(box.left(), 40, 1);
  EXPECT_NEAR(box.right(), 360, 1);
  EXPECT_NEAR(box.top(), 20, 1);
  EXPECT_NEAR(box.bottom(), 180, 1);

  sig.strokes[0].points[1] = {60, 110, 10};  // now 50 x 100: fills the height, centred across
  const QRect tall = InkBox(RenderSignature(sig, o));
  EXPECT_NEAR(tall.top(), 20, 1);
  EXPECT_NEAR(tall.bottom(), 180, 1);
  EXPECT_NEAR(tall.left(), 160, 1);
  EXPECT_NEAR(tall.right(), 240, 1);
}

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
  const QRect box = InkBox(RenderSignature(dot, o));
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
  const QImage sharp = RenderSignature(sig, o);
  int column = 0;
  for (int y = 0; y < 100; ++y) column += Dark(sharp, 100, y);
  EXPECT_NEAR(column, 9, 1);
  EXPECT_EQ(CountNotWhiteOrBlack(sharp), 0);

  o.antialias = true;
  const Signature slanted = Line(200, 100, {20, 20, 0}, {180, 70, 10});
  EXPECT_GT(CountNotWhiteOrBlack(RenderSignature(slanted, o)), 50);
}

TEST(SignatureRendererTest, TimeStampIsDrawnOnlyWhenSwitchedOn) {
  GuiApplication app;
  RenderOptions o;
  o.time_stamp = u"2024-03-05 07:08:09";
  EXPECT_FALSE(InkBox(RenderSignature(Signature{}, o)).isValid());
  o.image_time_stamp = true;
  const QRect box = InkBox(RenderSignature(Signature{}, o));
  ASSERT_TRUE(box.isValid());
  EXPECT_GT(box.top(), 350 / 2);  // at the bottom
  EXPECT_LT(box.left(), 50);      // on the left
  EXPECT_GT(box.width(), 100);

  RenderOptions annotated;
  annotated.annotation = u"Contract 42";
  const QRect note = InkBox(RenderSignature(Signature{}, annotated));
  ASSERT_TRUE(note.isValid());
  EXPECT_LT(note.bottom(), 350 / 2);  // at the top
}

TEST(SignatureRendererTest, SizesOutsideTheLimitsAreRefused) {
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
  EXPECT_EQ(RenderSignature(testing::SampleSignature(), thin).size(), QSize(1, 1));
}

}  // namespace
}  // namespace plumeta::ink
