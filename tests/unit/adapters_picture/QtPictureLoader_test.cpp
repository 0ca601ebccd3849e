/*
 * Checks QtPictureLoader twice: through the program's path, a Bitmap turned grey and handed to
 * ArrayToPicture inside a Platform of fakes plus the real loader, and directly on PNG data and
 * bytes that are no picture. Bmp24 builds the smallest BMP header these cases need, followed by
 * zero pixel rows.
 */
#include "adapters/qt/QtPictureLoader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>

#include "fakes/FakePlatform.h"
#include "support/Bitmap.h"
#include "support/GlobalVars.h"
#include "support/PicUtil.h"

namespace plumeta {
namespace {

// The 54 header bytes of a 24-bit BMP without palette, then zero rows.
std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height) {
  // BMP rows are padded to four bytes: width 17 gives 51 bytes, rounded to 52.
  const std::int32_t row = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> b(static_cast<std::size_t>(54 + row * height));
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    // BMP header fields are little-endian.
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  put32(34, static_cast<std::uint32_t>(row * height));
  return b;
}

TEST(QtPictureLoaderTest, ASavedGreyImageBecomesAPictureOfItsSize) {
  fakes::FakePlatform fake;
  QtPictureLoader loader;
  Platform platform{fake.registry, fake.ini,   fake.files,     fake.codepage, fake.clock,
                    fake.session,  fake.boxes, fake.processes, fake.objects,  loader, fake.forms};
  GlobalVars globals{platform, u"PlumetaZEVDevice2018_2"};
  // A 32-bit image converted to grey, as the fingerprint path does.
  std::vector<std::uint8_t> file = Bmp24(17, 5);
  // At 32 bits a 17-pixel row is 68 bytes, already a multiple of four, so the file holds 54 + 340
  // bytes; every byte 0x80 makes a mid-grey image.
  file[28] = 32;
  file.resize(54 + 17 * 4 * 5);
  std::fill(file.begin() + 54, file.end(), 0x80);
  Bitmap bmp(globals);
  bmp.LoadFromByteArray(ByteArray(file));
  bmp.ConvertTo8BitGray();
  const auto picture = ArrayToPicture(globals, bmp.SaveToByteArray());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 17);
  EXPECT_EQ(picture->Height(), 5);
  const QImage& image = static_cast<QtPicture&>(*picture).Image();
  // The grey level must survive the conversion, the save and the load.
  EXPECT_EQ(qGray(image.pixel(3, 2)), 0x80);
  // No message box was shown, so the load raised no error dialog.
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST(QtPictureLoaderTest, OtherFormatsAndGarbage) {
  QtPictureLoader loader;
  QImage png(4, 9, QImage::Format_RGB32);
  png.fill(Qt::red);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(png.save(&buffer, "PNG"));
  const auto picture = loader.Load(std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 4);
  EXPECT_EQ(picture->Height(), 9);

  EXPECT_EQ(loader.Load({}), nullptr);
  EXPECT_EQ(loader.Load({'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}), nullptr);
  std::vector<std::uint8_t> no_rows = Bmp24(3, 3);
  // Cut to 20 bytes, inside the header and before any pixels, so the loader must return null.
  no_rows.resize(20);
  EXPECT_EQ(loader.Load(no_rows), nullptr);
}

}  // namespace
}  // namespace plumeta
