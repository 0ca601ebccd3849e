/*
 * Checks EncodeImageFile across its format codes 0 to 8 on one fixed signature drawn at 300 x 120.
 * Codes 0 to 6 are read back with Qt's image reader and checked for format, size, bit depth and
 * where ink lands. Codes 7 and 8 are walked byte by byte as metafiles with the little-endian
 * readers U32 and U16: their headers are checked, and the record sizes must add up to exactly the
 * file's length. Codes outside the range must throw InkError.
 */
#include "ink/ImageFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstring>

#include "ink/InkError.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

// Little-endian reads. The top byte is widened before the shift by 24, because a promoted int
// shifted that far could overflow. at() throws on a short buffer instead of reading past its end.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// A thick cross through the middle of a 2000 x 600 tablet.
Signature Cross() {
  Signature sig;
  sig.logical_width = 2000;
  sig.logical_height = 600;
  sig.strokes.push_back(Stroke{{{200, 300, 0}, {1800, 300, 50}}});
  sig.strokes.push_back(Stroke{{{1000, 60, 80}, {1000, 540, 120}}});
  return sig;
}

RenderOptions Small() {
  RenderOptions o;
  o.width = 300;
  o.height = 120;
  o.pen_width = 6;
  return o;
}

TEST(ImageFilesTest, RasterCodesGiveFilesThatQtReadsBack) {
  const struct {
    int code;
    const char* format;
    int depth;  // of the file as read back; 0 when the reader chooses
  } cases[] = {
      {0, "bmp", 32}, {1, "bmp", 1},  {2, "bmp", 8},  {3, "jpeg", 0},
      {4, "jpeg", 0}, {5, "tiff", 0}, {6, "tiff", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::uint8_t> bytes = EncodeImageFile(Cross(), Small(), c.code);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format().toStdString(), c.format);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(300, 120));
    if (c.depth != 0) {
      EXPECT_EQ(image.depth(), c.depth);
    }
    // The scale is 300/2000 = 0.15 across and 120/600 = 0.2 down, so the crossing (1000, 300)
    // lands at (150, 60). The upright runs from y = 12 to y = 108, so y = 20 is on it, and y = 4
    // stays clear even with 3 pixels of half pen above 12.
    EXPECT_LT(qGray(image.pixel(150, 60)), 64);  // the crossing
    EXPECT_GT(qGray(image.pixel(20, 10)), 192);  // paper
    EXPECT_LT(qGray(image.pixel(150, 20)), 64);  // the upright
    EXPECT_GT(qGray(image.pixel(150, 4)), 192);  // above it
  }
  // The two JPEG and the two TIFF codes differ in quality and compression.
  EXPECT_GT(EncodeImageFile(Cross(), Small(), 3).size(), EncodeImageFile(Cross(), Small(), 4).size());
  EXPECT_GT(EncodeImageFile(Cross(), Small(), 5).size(), EncodeImageFile(Cross(), Small(), 6).size());
}

TEST(ImageFilesTest, UnknownCodesAreRefused) {
  // Each code must throw; reaching ADD_FAILURE means the call returned.
  for (int code : {-1, 9, 100}) {
    try {
      EncodeImageFile(Cross(), Small(), code);
      ADD_FAILURE() << code;
    } catch (const InkError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("is not known (0 to 8)"));
    }
  }
}

// Walks the records of a metafile body; returns the functions in order and checks that the
// sizes add up exactly to the file's end.
std::vector<std::uint16_t> WmfRecords(const std::vector<std::uint8_t>& b, std::size_t start) {
  std::vector<std::uint16_t> functions;
  // Records start after the 18-byte header. Each record begins with its size in 16-bit words (32
  // bits), followed by a 16-bit function.
  std::size_t at = start + 18;
  while (at < b.size()) {
    const std::uint32_t words = U32(b, at);
    EXPECT_GE(words, 3u);
    // A size below 3 could not hold the size and function fields, and a size of 0 would never
    // advance, so the walk stops there.
    if (words < 3) break;
    functions.push_back(U16(b, at + 4));
    at += 2 * static_cast<std::size_t>(words);
  }
  EXPECT_EQ(at, b.size());
  return functions;
}

TEST(ImageFilesTest, WmfIsAPlaceableMetafileOfPolylines) {
  const std::vector<std::uint8_t> b = EncodeImageFile(Cross(), Small(), 7);
  ASSERT_GT(b.size(), 40u);
  EXPECT_EQ(U32(b, 0), 0x9AC6CDD7u);
  EXPECT_EQ(U16(b, 10), 300u);  // frame right, bottom
  EXPECT_EQ(U16(b, 12), 120u);
  std::uint16_t checksum = 0;
  // The checksum is the XOR of the ten 16-bit words that come before it.
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= U16(b, i);
  EXPECT_EQ(U16(b, 20), checksum);
  EXPECT_EQ(U16(b, 22), 1u);       // in-memory metafile
  EXPECT_EQ(U16(b, 24), 9u);       // header words
  EXPECT_EQ(U16(b, 26), 0x0300u);  // version
  // The size at offset 28 counts 16-bit words of everything after the 22-byte leading header.
  EXPECT_EQ(2 * U32(b, 28), b.size() - 22);
  const std::vector<std::uint16_t> functions = WmfRecords(b, 22);
  // One polyline record per stroke, and the last record has function 0.
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x0325), 2);
  ASSERT_FALSE(functions.empty());
  EXPECT_EQ(functions.back(), 0x0000);
  // The first polyline holds the horizontal stroke: 2 points at mid height from 30 to 270.
  std::size_t at = 22 + 18;
  while (U16(b, at + 4) != 0x0325) at += 2 * U32(b, at);
  EXPECT_EQ(U16(b, at + 6), 2u);
  // Worked through the 0.15 scale: x = 200 becomes 30 and x = 1800 becomes 270, while y = 300 of
  // 600 becomes 60 of 120.
  EXPECT_EQ(U16(b, at + 8), 30u);
  EXPECT_EQ(U16(b, at + 10), 60u);
  EXPECT_EQ(U16(b, at + 12), 270u);
}

TEST(ImageFilesTest, WmfSplitsStrokesLongerThanARecordHolds) {
  Signature sig;
  sig.logical_width = 40000;
  sig.logical_height = 100;
  sig.strokes.emplace_back();
  // A single stroke of 40,000 points, which the encoder must write as exactly two polyline
  // records.
  for (int i = 0; i < 40000; ++i) sig.strokes[0].points.push_back({i, i % 100, i});
  const std::vector<std::uint8_t> b = EncodeImageFile(sig, Small(), 7);
  const std::vector<std::uint16_t> functions = WmfRecords(b, 22);
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x0325), 2);
}

TEST(ImageFilesTest, EmfHasItsHeaderAndRecordsThatAddUp) {
  Signature sig = Cross();
  sig.strokes.push_back(Stroke{{{500, 500, 200}}});  // a dot
  const std::vector<std::uint8_t> b = EncodeImageFile(sig, Small(), 8);
  ASSERT_GT(b.size(), 88u);
  EXPECT_EQ(U32(b, 0), 1u);
  EXPECT_EQ(std::memcmp(b.data() + 40, " EMF", 4), 0);
  // The file size stored in the header must equal the real length, and the record count at 52 must
  // equal the number of records walked.
  EXPECT_EQ(U32(b, 48), b.size());
  // The bounds are inclusive: the last pixel of a 300 x 120 picture is at (299, 119).
  EXPECT_EQ(U32(b, 16), 299u);  // bounds right, bottom
  EXPECT_EQ(U32(b, 20), 119u);
  std::vector<std::uint32_t> types;
  std::size_t at = 0;
  while (at < b.size()) {
    const std::uint32_t size = U32(b, at + 4);
    // Every record must be at least 8 bytes and a multiple of 4, or the walk would lose its place.
    ASSERT_TRUE(size >= 8 && size % 4 == 0) << size;
    types.push_back(U32(b, at));
    at += size;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(U32(b, 52), types.size());
  EXPECT_EQ(types.front(), 1u);
  EXPECT_EQ(types.back(), 14u);
  // One record of this type per stroke: the two lines of the cross and the dot.
  EXPECT_EQ(std::count(types.begin(), types.end(), 87u), 3);
}

}  // namespace
}  // namespace plumeta::ink
