/*
 * Tests turning BMP bytes into a picture. A fixture BMP converted to 8-bit grey and saved gives a
 * picture of its own size. Bytes that are no picture, and an empty array, give nothing without a
 * box, while a never-allocated array gives nothing and a plain box.
 */
#include "support/PicUtil.h"

#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "fakes/FakePlatform.h"
#include "support/Bitmap.h"
#include "support/GlobalVars.h"

namespace plumeta {
namespace {

class PicUtilTest : public ::testing::Test {
 protected:
  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"PlumetaZEVDevice2018_2"};
};

TEST_F(PicUtilTest, ASavedGreyImageGivesAPictureOfItsSize) {
  Bitmap bmp(globals);
  // 7 by 3 at 32 bits, so each row is 28 bytes and needs no padding.
  bmp.LoadFromByteArray(ByteArray(testing_bmp::MakeBmp({.width = 7, .height = 3, .bits = 32})));
  bmp.ConvertTo8BitGray();
  const auto picture = ArrayToPicture(globals, bmp.SaveToByteArray());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 7);
  EXPECT_EQ(picture->Height(), 3);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(PicUtilTest, BytesThatAreNoPictureGiveNoneWithoutABox) {
  EXPECT_EQ(ArrayToPicture(globals, ByteArray({'n', 'o', ' ', 'p', 'i', 'c'})), nullptr);
  // Bounds 0 to -1 make an allocated array with no elements, which is handled differently from the
  // unallocated array below.
  EXPECT_EQ(ArrayToPicture(globals, ByteArray::WithBounds(0, -1)), nullptr);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(PicUtilTest, ANeverAllocatedArrayIsReportedInAPlainBox) {
  EXPECT_EQ(ArrayToPicture(globals, ByteArray()), nullptr);
  ASSERT_EQ(fake.boxes.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kPlain);
  EXPECT_EQ(fake.boxes.boxes[0].text, u"ERROR #9 PicUtil:ArrayToPicture:70 Subscript out of range");
}

}  // namespace
}  // namespace plumeta
