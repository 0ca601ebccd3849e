/*
 * Tests for Bitmap: loading headers, palette and rows from a byte array built by MakeBmp, saving
 * them back, reading and writing pixels, brightness, histograms, frames and grey conversion. Each
 * test gets a fresh fixture whose FakePlatform records message boxes and files, and Loaded builds
 * a Bitmap over the fixture's GlobalVars. Errors are checked by comparing the recorded box texts
 * with strings from Box, so the statement number and error number of each report are part of what
 * is tested. Most tests end by asserting that no box appeared.
 */
#include "support/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "BmpFixture.h"
#include "fakes/FakePlatform.h"
#include "support/GlobalVars.h"

namespace plumeta {
namespace {

using testing_bmp::BmpShape;
using testing_bmp::MakeBmp;
using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<String>;

// Expected box text: "ERROR #", the number, " Bitmap:", the procedure, ":", the statement, then
// the standard description of the number. The literal strings in the last tests spell out the same
// shape, for example "ERROR #9 Bitmap:AddFrame:80Subscript out of range".
String Box(StringView procedure, int statement, int number) {
  return u"ERROR #" + DecimalText(number) + u" Bitmap:" + String(procedure) + u":" + DecimalText(statement) +
         StandardDescription(number);
}

// The bytes that a save writes as 0 whatever the file held: the reserved field.
Bytes WithReservedZero(Bytes b) {
  // Offsets 6 to 9 follow the two-byte type and the four-byte size of the BMP file header.
  for (int k = 6; k < 10; ++k) b[k] = 0;
  return b;
}

// The fixture is rebuilt for each test, so recorded boxes and fake files never carry over between
// tests; inside a test they accumulate until cleared.
class BitmapTest : public ::testing::Test {
 protected:
  // Any boxes raised while loading stay recorded, which is why several tests clear them after
  // loading.
  Bitmap Loaded(const Bytes& bytes) {
    Bitmap bmp(globals);
    bmp.LoadFromByteArray(ByteArray(bytes));
    return bmp;
  }

  fakes::FakePlatform fake;
  // The initializer reads fake.platform, so fake must stay declared above globals; members are
  // built in declaration order.
  GlobalVars globals{fake.platform, u"PlumetaZEVDevice2018_2"};
};

TEST_F(BitmapTest, EightBitWithPaletteLoadsAndSavesByteExact) {
  // Five one-byte pixels are padded to 8-byte rows, so SizeImage is 3 × 8 = 24. The rows start
  // after 14 header bytes, 40 info bytes and 256 four-byte palette entries.
  const Bytes file = MakeBmp({.width = 5, .height = 3, .bits = 8, .clr_used = 256, .filler = 0xAB});
  Bitmap bmp = Loaded(file);
  EXPECT_TRUE(bmp.IsLoaded());
  EXPECT_EQ(bmp.FileType(), 0x4D42);
  EXPECT_EQ(bmp.FileSize(), static_cast<std::int32_t>(file.size()));
  EXPECT_EQ(bmp.Reserved(), 0);
  EXPECT_EQ(bmp.BitmapOffset(), 14 + 40 + 1024);
  EXPECT_EQ(bmp.BmpHeaderSize(), 40);
  EXPECT_EQ(bmp.Width(), 5);
  EXPECT_EQ(bmp.Height(), 3);
  EXPECT_EQ(bmp.Planes(), 1);
  EXPECT_EQ(bmp.bitsPerPixel(), 8);
  EXPECT_EQ(bmp.SizeImage(), 24);
  EXPECT_EQ(bmp.XPelsPerMeter(), 2835);
  EXPECT_EQ(bmp.ClrUsed(), 256);
  EXPECT_EQ(bmp.ClrUsedImportant(), 256);
  // As these tests read it, the fixture's palette entry i holds blue i, green 2i, red 3i, so entry
  // 3 is 0x090603.
  EXPECT_EQ(bmp.Palette(3), 0x090603);
  EXPECT_EQ(bmp.BytesPerPixel(), 1);
  // The fixture's pixel bytes count up from 16y + 4x + 1 for pixel x in row y, so row 2, column 4
  // holds 49.
  EXPECT_EQ(bmp.Pixel(4, 2), 16 * 2 + 4 * 4 + 1);
  EXPECT_EQ(bmp.SaveToByteArray().Bytes(), WithReservedZero(file));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, TwentyFourBitRowsArePaddedAndPixelsHaveBlueLowest) {
  const Bytes file = MakeBmp({.width = 1, .height = 2, .bits = 24, .filler = 0xEE});
  Bitmap bmp = Loaded(file);
  // One 3-byte pixel is rounded up to a 4-byte row.
  EXPECT_EQ(bmp.StoredWidth(bmp.Width(), bmp.BytesPerPixel()), 4);
  // Row 1 starts with the bytes 0x11, 0x12, 0x13; the first stored byte becomes the lowest of the
  // value.
  EXPECT_EQ(bmp.Pixel(0, 1), 0x131211);
  EXPECT_EQ(bmp.SaveToByteArray().Bytes(), WithReservedZero(file));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, BytesOutsideTheFieldsComeBackAsZeros) {
  // A longer info header, no palette although 8-bit, a gap before the rows and a trailer.
  const Bytes file = MakeBmp(
      {.width = 3, .height = 2, .bits = 8, .header_size = 56, .gap = 6, .trailer = 3, .filler = 0x5A});
  Bitmap bmp = Loaded(file);
  // The two rows are copied as stored, their padding included; the rest of the
  // longer header, the gap and the trailer come back as zeros.
  const std::ptrdiff_t offset = 14 + 56 + 6, rows = 2 * 4;
  Bytes want = file;
  // No palette is present, so everything from the end of a 40-byte info header (offset 54) to the
  // rows is zeroed.
  std::fill(want.begin() + 54, want.begin() + offset, std::uint8_t{0});
  std::fill(want.begin() + offset + rows, want.end(), std::uint8_t{0});
  EXPECT_EQ(bmp.SaveToByteArray().Bytes(), WithReservedZero(want));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, PixelWriterAndStoredWidth) {
  Bitmap bmp = Loaded(MakeBmp({.width = 3, .height = 2, .bits = 32}));
  // A 32-bit pixel takes all four bytes of the value, the top byte included.
  bmp.SetPixel(2, 1, static_cast<std::int32_t>(0xA1B2C3D4u));
  EXPECT_EQ(bmp.Pixel(2, 1), static_cast<std::int32_t>(0xA1B2C3D4u));
  EXPECT_EQ(bmp.Pixel(1, 1), 0x18171615);
  struct Case {
    std::int32_t width;
    std::int16_t bytes_per_pixel;
    std::int32_t want;
  };
  // The row length is width × bytes per pixel rounded up to a multiple of 4: 1 × 3 = 3 gives 4, 3
  // × 3 = 9 gives 12, 1702 gives 1704.
  for (const Case& c : {Case{1, 3, 4}, Case{3, 3, 12}, Case{5, 1, 8}, Case{0, 4, 0}, Case{1702, 1, 1704}}) {
    EXPECT_EQ(bmp.StoredWidth(c.width, c.bytes_per_pixel), c.want) << c.width << " " << c.bytes_per_pixel;
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // 0x40000000 × 4 does not fit 32 bits, so StoredWidth returns 0 and reports error 6 at statement
  // 10.
  EXPECT_EQ(bmp.StoredWidth(0x40000000, 4), 0);
  EXPECT_EQ(fake.boxes.Texts(), Texts{Box(u"StoredWidth", 10, 6)});
}

TEST_F(BitmapTest, BytesPerPixelByDepth) {
  for (auto [bits, want] : {std::pair{1, 1}, {4, 1}, {8, 1}, {16, 2}, {24, 3}, {32, 4}, {0, 0}}) {
    Bytes file = MakeBmp({.bits = 8});
    // Offset 28 holds the bit depth. Depths below 8 still count as one byte, and an unknown depth
    // counts as zero.
    testing_bmp::Put16(file, 28, static_cast<std::uint16_t>(bits));
    EXPECT_EQ(Loaded(file).BytesPerPixel(), want) << bits;
  }
}

TEST_F(BitmapTest, BrightnessOfThirtyTwoAndEightBitPixelsOnly) {
  Bitmap b32 = Loaded(MakeBmp({.bits = 32}));
  // The bytes are blue 10, green 20, red 31 and 255. Brightness is (10 + 20 + 31) / 3 = 61 / 3 =
  // 20, and the fourth byte plays no part.
  b32.SetPixel(0, 0, static_cast<std::int32_t>(0xFF1F140Au));  // 10, 20, 31, 255
  EXPECT_EQ(b32.BrightnessAtPixel(0, 0), 20);
  Bitmap b8 = Loaded(MakeBmp({.width = 2, .bits = 8, .clr_used = 256}));
  b8.SetPixel(1, 0, 30);  // palette entry 30: blue 30, green 60, red 90
  EXPECT_EQ(b8.BrightnessAtPixel(1, 0), 60);
  // Only 32-bit and 8-bit images have a brightness; 24-bit and 16-bit give 0 without a box.
  EXPECT_EQ(Loaded(MakeBmp({.bits = 24})).BrightnessAtPixel(0, 0), 0);
  EXPECT_EQ(Loaded(MakeBmp({.bits = 16})).BrightnessAtPixel(0, 0), 0);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, BrightnessReportsEachFailingRead) {
  Bitmap b32 = Loaded(MakeBmp({.bits = 32}));
  // Row 1 is outside the one-row image, so each of the three channel reads fails. Their boxes are
  // the first three recorded, at statements 40, 50 and 60.
  EXPECT_EQ(b32.BrightnessAtPixel(0, 1), 0);
  // An 8-bit image without palette: the index is read, each palette read fails.
  Bitmap b8 = Loaded(MakeBmp({.bits = 8}));
  EXPECT_EQ(b8.BrightnessAtPixel(0, 0), 0);
  EXPECT_EQ(fake.boxes.Texts(),
            (Texts{Box(u"BrightnessAtPixel", 40, 9), Box(u"BrightnessAtPixel", 50, 9),
                   Box(u"BrightnessAtPixel", 60, 9), Box(u"BrightnessAtPixel", 90, 9),
                   Box(u"BrightnessAtPixel", 100, 9), Box(u"BrightnessAtPixel", 110, 9)}));
  // The kind is checked on the first box only.
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kPlain);
}

TEST_F(BitmapTest, PixelOutsideItsRowFailsWithOneBoxAndGivesZero) {
  Bitmap b8 = Loaded(MakeBmp({.width = 5, .height = 3, .bits = 8}));
  // Rows, columns past the 8-byte row and negative columns each fail at statement 30 with error 9
  // and give 0.
  EXPECT_EQ(b8.Pixel(0, 3), 0);
  EXPECT_EQ(b8.Pixel(8, 0), 0);
  EXPECT_EQ(b8.Pixel(-1, 0), 0);
  // Column 5 lies in the row padding, inside the row: it can be read.
  EXPECT_EQ(b8.Pixel(5, 2), 0);
  // A 24-bit pixel that would reach past its row, on the last row past the buffer.
  Bitmap b24 = Loaded(MakeBmp({.width = 1, .height = 1, .bits = 24}));
  // The 24-bit pixel at column 1 would need bytes 3 to 5 of a 4-byte row.
  EXPECT_EQ(b24.Pixel(1, 0), 0);
  // The failing write is recorded under Pixel at statement 10, and pixel 0 keeps its bytes.
  b24.SetPixel(1, 0, -1);
  EXPECT_EQ(b24.Pixel(0, 0), 0x030201);
  // For 8 bits, 0x40000000 bytes fits 32 bits, so this is a range error (9). For 32 bits, ×4
  // overflows, so it is error 6.
  EXPECT_EQ(b8.Pixel(0x40000000, 0), 0);
  EXPECT_EQ(fake.boxes.Texts(), (Texts{Box(u"Pixel", 30, 9), Box(u"Pixel", 30, 9), Box(u"Pixel", 30, 9),
                                       Box(u"Pixel", 30, 9), Box(u"Pixel", 10, 9), Box(u"Pixel", 30, 9)}));
  Bitmap b32 = Loaded(MakeBmp({.bits = 32}));
  fake.boxes.boxes.clear();
  EXPECT_EQ(b32.Pixel(0x40000000, 0), 0);
  EXPECT_EQ(fake.boxes.Texts(), Texts{Box(u"Pixel", 30, 6)});
}

// Palette reports nothing itself. An index outside the entries throws error 9 to the caller, and
// valid indexes here are 0 to 3.
TEST_F(BitmapTest, PaletteOutsideRaisesToTheCallerWithoutABox) {
  Bitmap bmp = Loaded(MakeBmp({.bits = 8, .clr_used = 4}));
  EXPECT_EQ(bmp.Palette(3), 0x090603);
  try {
    bmp.Palette(4);
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
  EXPECT_THROW(bmp.Palette(-1), AutomationError);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// Whatever the header claims, no step reads or writes outside the array, the
// palette or the pixel buffer: a block that does not lie wholly inside both is
// not copied (error 9); a palette or buffer larger than the array is not made.
TEST_F(BitmapTest, HostileHeadersAreReportedAndNothingLeavesItsBounds) {
  // Each case overwrites one header field of a valid 5 × 3 8-bit image with four palette entries.
  // at is the field's offset: 2 file size, 10 row offset, 14 info size, 18 width, 22 height, 28
  // depth, 46 palette count. The case lists the boxes the load must record and how many palette
  // entries end up usable.
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int size;  // bytes written at `at`; 0: the array is cut to `at` bytes
    Texts boxes;
    // The number of entries Palette accepts after the load; 0 means none exist.
    std::int32_t palette_entries;
  };
  const Bytes good = MakeBmp({.width = 5, .height = 3, .bits = 8, .clr_used = 4});
  // Statements 170 and 180 report the palette, and 200 and 210 the rows. A palette larger than the
  // array is not made (0 entries), while one that merely runs past the end is made with its
  // claimed 20 entries. A width whose row length overflows fails inside GlobalVars' MakeMultipleOf
  // instead.
  const std::vector<Case> cases = {
      {"negative height",
       22,
       static_cast<std::uint32_t>(-3),
       4,
       {Box(u"LoadFromByteArray", 200, 9), Box(u"LoadFromByteArray", 210, 9)},
       4},
      {"huge height",
       22,
       0x7FFFFFFF,
       4,
       {Box(u"LoadFromByteArray", 200, 9), Box(u"LoadFromByteArray", 210, 9)},
       4},
      {"zero height", 22, 0, 4, {}, 4},
      {"huge width", 18, 0x7FFFFFFF, 4, {u"ERROR #6 GlobalVars:MakeMultipleOf:10Overflow"}, 4},
      {"wide beyond the file",
       18,
       0x40000000,
       4,
       {Box(u"LoadFromByteArray", 200, 9), Box(u"LoadFromByteArray", 210, 9)},
       4},
      {"negative width",
       18,
       static_cast<std::uint32_t>(-20),
       4,
       {Box(u"LoadFromByteArray", 200, 9), Box(u"LoadFromByteArray", 210, 9)},
       4},
      {"ClrUsed beyond the file",
       46,
       1000000,
       4,
       {Box(u"LoadFromByteArray", 170, 9), Box(u"LoadFromByteArray", 180, 9)},
       0},
      {"negative ClrUsed",
       46,
       static_cast<std::uint32_t>(-1),
       4,
       {Box(u"LoadFromByteArray", 170, 9), Box(u"LoadFromByteArray", 180, 9)},
       0},
      {"palette running past the end", 46, 20, 4, {Box(u"LoadFromByteArray", 180, 9)}, 20},
      {"header size past the end", 14, 0x7FFFFFF0, 4, {Box(u"LoadFromByteArray", 180, 9)}, 4},
      {"negative header size",
       14,
       static_cast<std::uint32_t>(-100),
       4,
       {Box(u"LoadFromByteArray", 180, 9)},
       4},
      {"rows running past the end", 10, 14 + 40 + 16 + 8, 4, {Box(u"LoadFromByteArray", 210, 9)}, 4},
      {"rows beyond the end", 10, 0x7FFFFFFF, 4, {Box(u"LoadFromByteArray", 210, 9)}, 4},
      {"negative row offset", 10, static_cast<std::uint32_t>(-8), 4, {Box(u"LoadFromByteArray", 210, 9)}, 4},
      {"depth of 40 bits", 28, 40, 2, {Box(u"LoadFromByteArray", 210, 9)}, 4},
      {"truncated in the info header",
       32,
       0,
       0,
       {Box(u"LoadFromByteArray", 100, 9), Box(u"LoadFromByteArray", 110, 9),
        Box(u"LoadFromByteArray", 120, 9), Box(u"LoadFromByteArray", 130, 9),
        Box(u"LoadFromByteArray", 140, 9), Box(u"LoadFromByteArray", 150, 9),
        Box(u"LoadFromByteArray", 210, 9)},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps each damage on its own.
    Bytes file = good;
    if (c.size == 0) {
      file.resize(c.at);
    } else if (c.size == 2) {
      testing_bmp::Put16(file, c.at, static_cast<std::uint16_t>(c.value));
    } else {
      testing_bmp::Put32(file, c.at, c.value);
    }
    // Boxes from the previous case's operations would otherwise be counted.
    fake.boxes.boxes.clear();
    Bitmap bmp = Loaded(file);
    EXPECT_TRUE(bmp.IsLoaded());
    EXPECT_EQ(fake.boxes.Texts(), c.boxes);
    // The last entry must be readable and the one after it must throw, which pins the palette size
    // exactly.
    if (c.palette_entries > 0) {
      EXPECT_NO_THROW(bmp.Palette(c.palette_entries - 1));
    }
    EXPECT_THROW(bmp.Palette(c.palette_entries), AutomationError);
    // Every operation stays inside its blocks from here on (the sanitizers watch).
    ByteArray saved = bmp.SaveToByteArray();
    // Only a bound is checked: the saved image is not far larger than what was loaded.
    EXPECT_LE(saved.size(), file.size() + 1024);
    // The results are ignored; these calls only run every whole-image operation over the damaged
    // image and over its saved copy.
    bmp.Pixel(4, 2);
    bmp.Pixel(5, 2);
    bmp.BrightnessAtPixel(4, 2);
    bmp.Histogram();
    Bitmap copy(globals);
    copy.LoadFromByteArray(saved);
    copy.AddFrame(255, 2, 1);
    copy.ConvertTo8BitGray();
    copy.SaveToByteArray();
  }
}

TEST_F(BitmapTest, SaveNeverWritesBeyondItsArray) {
  // FileSize understates the rows: the header is written, the rows are not.
  Bytes file = MakeBmp({.width = 5, .height = 3, .bits = 8, .clr_used = 2});
  testing_bmp::Put32(file, 2, 70);
  Bitmap bmp = Loaded(file);
  const ByteArray saved = bmp.SaveToByteArray();
  // The array is as long as FileSize claims, and only the rows are left out, with a box at
  // statement 210.
  EXPECT_EQ(saved.size(), 70u);
  EXPECT_EQ(Bytes(saved.Bytes().begin(), saved.Bytes().begin() + 54),
            WithReservedZero(Bytes(file.begin(), file.begin() + 54)));
  EXPECT_EQ(fake.boxes.Texts(), Texts{Box(u"SaveToByteArray", 210, 9)});

  // FileSize understates the palette too.
  fake.boxes.boxes.clear();
  // 60 is below the 62 bytes of header and palette, so the palette (190) and the rows (210) are
  // both refused.
  testing_bmp::Put32(file, 2, 60);
  Loaded(file).SaveToByteArray();
  EXPECT_EQ(fake.boxes.Texts(), (Texts{Box(u"SaveToByteArray", 190, 9), Box(u"SaveToByteArray", 210, 9)}));

  // A FileSize far beyond the file and the image is not made.
  fake.boxes.boxes.clear();
  testing_bmp::Put32(file, 2, 0x7FFFFFFF);
  // The array cannot be made: statement 20 reports error 7, and 17 more boxes follow from the
  // steps that then have nothing to write into.
  EXPECT_FALSE(Loaded(file).SaveToByteArray().IsAllocated());
  ASSERT_EQ(fake.boxes.Texts().size(), 18u);
  EXPECT_EQ(fake.boxes.Texts()[0], Box(u"SaveToByteArray", 20, 7));
}

TEST_F(BitmapTest, SaveOfAnEmptyBitmapFailsAtEveryStep) {
  Bitmap bmp(globals);
  EXPECT_FALSE(bmp.SaveToByteArray().IsAllocated());
  Texts want;
  // A default-built Bitmap fails each of these steps with error 9. Statements 180 to 200 are not
  // among them.
  for (int statement : {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 210}) {
    want.push_back(Box(u"SaveToByteArray", statement, 9));
  }
  EXPECT_EQ(fake.boxes.Texts(), want);
}

TEST_F(BitmapTest, FileRoundTripWritesFileSizeBytesOverTheStart) {
  Bytes source = MakeBmp({.width = 3, .height = 2, .bits = 24, .trailer = 5, .filler = 0x11});
  // FileSize leaves out the 5 trailer bytes, so the save writes only that many bytes.
  testing_bmp::Put32(source, 2, static_cast<std::uint32_t>(source.size() - 5));
  fake.files.AddFile(u"C:\\img\\in.bmp", source);
  fake.files.AddFile(u"C:\\img\\longer.bmp", Bytes(200, 0x77));
  // The folder must exist for out.bmp to be created.
  fake.files.AddFolder(u"C:\\img");
  Bitmap bmp(globals);
  bmp.LoadFromFile(u"C:\\img\\in.bmp");
  bmp.SaveToFile(u"C:\\img\\out.bmp");
  bmp.SaveToFile(u"C:\\img\\longer.bmp");
  const Bytes want = WithReservedZero(Bytes(source.begin(), source.end() - 5));
  EXPECT_EQ(fake.files.Contents(u"C:\\img\\out.bmp"), want);
  Bytes longer = want;
  longer.resize(200, 0x77);
  // Saving over a longer file replaces only its first FileSize bytes; the rest of the 200 bytes
  // keep 0x77.
  EXPECT_EQ(fake.files.Contents(u"C:\\img\\longer.bmp"), longer);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, FilesThatCannotBeOpenedAreReportedAndNoneIsCreated) {
  Bitmap bmp = Loaded(MakeBmp({.bits = 8}));
  bmp.SaveToFile(u"C:\\missing\\out.bmp");
  // An unknown folder fails both at the open (statement 30) and at the write (statement 40) with
  // error 76.
  EXPECT_EQ(fake.boxes.Texts(), (Texts{Box(u"SaveToFile", 30, 76), Box(u"SaveToFile", 40, 76)}));
  fake.boxes.boxes.clear();
  bmp.LoadFromFile(u"C:\\none.bmp");
  EXPECT_FALSE(fake.files.FileExists(u"C:\\none.bmp"));
  const Texts boxes = fake.boxes.Texts();
  ASSERT_GE(boxes.size(), 3u);
  // A missing file fails at statements 40 and 50 with error 53, and the load then fails on the
  // empty array.
  EXPECT_EQ(boxes[0], Box(u"LoadFromFile", 40, 53));
  EXPECT_EQ(boxes[1], Box(u"LoadFromFile", 50, 53));
  EXPECT_EQ(boxes[2], Box(u"LoadFromByteArray", 10, 9));
  // The fields of the earlier image stay: nothing is rolled back.
  EXPECT_EQ(bmp.Width(), 1);
}

TEST_F(BitmapTest, AddFrameSurroundsTheImage) {
  Bitmap bmp =
      Loaded(MakeBmp({.width = 5, .height = 3, .bits = 8, .clr_used = 256, .gap = 10, .filler = 0x99}));
  // A horizontal frame of 2 and a vertical frame of 1 give 5 + 4 = 9 by 3 + 2 = 5. Rows of 9 pad
  // to 12, so SizeImage is 60. The 10-byte gap is dropped: the rows now follow the palette
  // directly.
  bmp.AddFrame(255, 2, 1);
  EXPECT_EQ(bmp.Width(), 9);
  EXPECT_EQ(bmp.Height(), 5);
  EXPECT_EQ(bmp.SizeImage(), 60);
  EXPECT_EQ(bmp.BitmapOffset(), 14 + 40 + 1024);
  EXPECT_EQ(bmp.FileSize(), 14 + 40 + 1024 + 60);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Columns 0–1 and 7–8 and rows 0 and 4 hold the frame colour, columns 9–11 are zero padding,
      // and inner pixels are the old (x − 2, y − 1).
      const bool frame = y == 0 || y == 4 || x < 2 || (x >= 7 && x < 9);
      const int want = x >= 9 ? 0 : frame ? 255 : 16 * (y - 1) + 4 * (x - 2) + 1;
      EXPECT_EQ(bmp.Pixel(x, y), want) << x << "," << y;
    }
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, AddFrameExamples) {
  Bitmap b8 = Loaded(MakeBmp({.width = 5, .height = 3, .bits = 8, .clr_used = 256}));
  b8.AddFrame(255, 2, 0);
  EXPECT_EQ(b8.Width(), 9);
  EXPECT_EQ(b8.Height(), 3);
  // 9 one-byte pixels pad to 12.
  EXPECT_EQ(b8.StoredWidth(9, 1), 12);
  for (int y = 0; y < 3; ++y) {
    for (int x : {0, 1, 7, 8}) EXPECT_EQ(b8.Pixel(x, y), 255);
    EXPECT_EQ(b8.Pixel(2, y), 16 * y + 1);
  }

  Bitmap b32 = Loaded(MakeBmp({.width = 1, .height = 1, .bits = 32}));
  // For 32 bits the whole colour value is stored in each frame pixel.
  b32.AddFrame(0x00FF0000, 1, 1);
  EXPECT_EQ(b32.Width(), 3);
  EXPECT_EQ(b32.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(b32.Pixel(x, y), x == 1 && y == 1 ? 0x04030201 : 0x00FF0000) << x << "," << y;
    }
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, AddFrameOfZeroRebuildsRowsAndHeader) {
  // Nonzero padding and a gap before the rows; the frame of 0 clears both.
  const Bytes file = MakeBmp({.width = 3, .height = 2, .bits = 8, .clr_used = 2, .gap = 4, .filler = 0x99});
  Bitmap bmp = Loaded(file);
  EXPECT_EQ(bmp.Pixel(3, 0), 0x99);
  // A frame of zero still rewrites the rows and the header.
  bmp.AddFrame(7, 0, 0);
  EXPECT_EQ(bmp.Pixel(3, 0), 0);
  EXPECT_EQ(bmp.Pixel(2, 1), 16 + 8 + 1);
  // Two palette entries take 8 bytes; the rows are 2 × 4 = 8 bytes, so FileSize is 62 + 8 = 70.
  EXPECT_EQ(bmp.BitmapOffset(), 14 + 40 + 8);
  EXPECT_EQ(bmp.SizeImage(), 8);
  EXPECT_EQ(bmp.FileSize(), 70);
  EXPECT_EQ(bmp.SaveToByteArray().size(), 70u);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, NegativeFramesCountAsNone) {
  Bitmap framed = Loaded(MakeBmp({.width = 5, .height = 3, .bits = 8}));
  // The saved bytes match a zero frame exactly.
  framed.AddFrame(255, -2, -1);
  Bitmap plain = Loaded(MakeBmp({.width = 5, .height = 3, .bits = 8}));
  plain.AddFrame(255, 0, 0);
  EXPECT_EQ(framed.SaveToByteArray(), plain.SaveToByteArray());
  EXPECT_EQ(framed.Width(), 5);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, AFrameThatCannotBeMadeChangesNothing) {
  const Bytes file = MakeBmp({.width = 5, .height = 3, .bits = 8});
  Bitmap bmp = Loaded(file);
  // Rows the header claims but the buffer never got.
  Bytes tall = file;
  testing_bmp::Put32(tall, 22, 1000);
  Bitmap broken = Loaded(tall);
  fake.boxes.boxes.clear();
  // A frame of 16384 fails with error 6 at statement 50. The image whose header claims 1000 rows
  // fails with error 9 at statement 80, and neither image changes.
  bmp.AddFrame(255, 16384, 0);
  broken.AddFrame(255, 1, 1);
  EXPECT_EQ(fake.boxes.Texts(), (Texts{Box(u"AddFrame", 50, 6), Box(u"AddFrame", 80, 9)}));
  EXPECT_EQ(bmp.SaveToByteArray().Bytes(), WithReservedZero(file));
  EXPECT_EQ(broken.Width(), 5);
  EXPECT_EQ(broken.Height(), 1000);
}

TEST_F(BitmapTest, ConvertTo8BitGrayOfA32BitImage) {
  Bitmap bmp = Loaded(MakeBmp({.width = 5, .height = 3, .bits = 32}));
  // This 32-bit image has no palette, so it is converted: a 256-entry grey palette and 5-byte rows
  // padded to 8 give 1078 + 24 = 1102 bytes.
  bmp.ConvertTo8BitGray();
  EXPECT_EQ(bmp.bitsPerPixel(), 8);
  EXPECT_EQ(bmp.ClrUsed(), 256);
  EXPECT_EQ(bmp.ClrUsedImportant(), 256);
  EXPECT_EQ(bmp.SizeImage(), 24);
  EXPECT_EQ(bmp.BitmapOffset(), 1078);
  EXPECT_EQ(bmp.FileSize(), 1102);
  // Entry i is 0xFF i i i, so entry 255 read as a signed 32-bit value is −1.
  EXPECT_EQ(bmp.Palette(255), -1);
  EXPECT_EQ(static_cast<std::uint32_t>(bmp.Palette(0)), 0xFF000000u);
  EXPECT_EQ(static_cast<std::uint32_t>(bmp.Palette(7)), 0xFF070707u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int first = 16 * y + 4 * x + 1;
      // The grey value is the mean of the first three pixel bytes: (f + f+1 + f+2) / 3 = f + 1.
      // The padding columns 5 to 7 are 0.
      EXPECT_EQ(bmp.Pixel(x, y), x < 5 ? (3 * first + 3) / 3 : 0) << x << "," << y;
    }
  }
  // Saved and loaded again it is the same grey image.
  Bitmap again = Loaded(bmp.SaveToByteArray().Bytes());
  EXPECT_EQ(again.SaveToByteArray(), bmp.SaveToByteArray());
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, ConvertTo8BitGrayLeavesOtherImagesAlone) {
  for (const BmpShape& shape :
       {BmpShape{.width = 3, .bits = 8, .clr_used = 256}, BmpShape{.width = 3, .bits = 24},
        BmpShape{.width = 3, .bits = 32, .clr_used = 256}}) {
    const Bytes file = MakeBmp(shape);
    Bitmap bmp = Loaded(file);
    bmp.ConvertTo8BitGray();
    EXPECT_EQ(bmp.SaveToByteArray().Bytes(), WithReservedZero(file)) << shape.bits;
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, ClearReturnsToTheEmptyState) {
  Bitmap bmp = Loaded(MakeBmp({.width = 5, .height = 3, .bits = 8, .clr_used = 4}));
  bmp.Clear();
  EXPECT_FALSE(bmp.IsLoaded());
  for (std::int32_t field :
       {std::int32_t{bmp.FileType()}, bmp.FileSize(), bmp.BitmapOffset(), bmp.BmpHeaderSize(), bmp.Width(),
        bmp.Height(), std::int32_t{bmp.Planes()}, std::int32_t{bmp.bitsPerPixel()}, bmp.Compression(),
        bmp.SizeImage(), bmp.XPelsPerMeter(), bmp.YPelsPerMeter(), bmp.ClrUsed(), bmp.ClrUsedImportant()}) {
    EXPECT_EQ(field, 0);
  }
  // No palette is left, so even entry 0 throws, and Pixel reports its row error.
  EXPECT_THROW(bmp.Palette(0), AutomationError);
  EXPECT_EQ(bmp.Pixel(0, 0), 0);
  EXPECT_EQ(fake.boxes.Texts(), Texts{Box(u"Pixel", 30, 9)});
  // A frame around nothing changes only the header.
  fake.boxes.boxes.clear();
  // With no rows, only the width grows, by 2 × 2, and FileSize becomes 14, all without a box.
  bmp.AddFrame(255, 2, 0);
  EXPECT_EQ(bmp.Width(), 4);
  EXPECT_EQ(bmp.Height(), 0);
  EXPECT_EQ(bmp.FileSize(), 14);
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // It loads again.
  bmp.LoadFromByteArray(ByteArray(MakeBmp({.bits = 8})));
  EXPECT_TRUE(bmp.IsLoaded());
}

TEST_F(BitmapTest, HistogramCountsBrightness) {
  Bitmap b32 = Loaded(MakeBmp({.width = 2, .height = 1, .bits = 32}));
  // Brightness (10 + 20 + 31) / 3 = 20 for the first pixel, 0 for the second.
  b32.SetPixel(0, 0, 0x1F140A);
  b32.SetPixel(1, 0, 0);
  Bitmap::HistogramTable want{};
  want[20] = 1;
  want[0] = 1;
  EXPECT_EQ(b32.Histogram(), want);

  // 8-bit: palette entry i has brightness 2i; pixels 1, 5 and 9 of a 3 x 1 image.
  Bitmap b8 = Loaded(MakeBmp({.width = 3, .height = 1, .bits = 8, .clr_used = 16}));
  want = {};
  // The fixture's pixel bytes 1, 5 and 9 point at entries of brightness 2, 10 and 18.
  want[2] = want[10] = want[18] = 1;
  EXPECT_EQ(b8.Histogram(), want);

  // Images without a brightness have no histogram.
  EXPECT_EQ(Loaded(MakeBmp({.bits = 24})).Histogram(), std::nullopt);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(BitmapTest, SizesThatNoByteBacksAreRefusedByTheWholeImageOperations) {
  struct Case {
    std::int32_t width, height;
    std::int16_t bits;
  };
  // A width without rows, and a billion rows of no bytes.
  for (const Case& c : {Case{33816583, 0, 8}, Case{0, 1000000000, 32}}) {
    Bytes file = MakeBmp({.width = 1, .height = 1, .bits = c.bits});
    testing_bmp::Put32(file, 18, static_cast<std::uint32_t>(c.width));
    testing_bmp::Put32(file, 22, static_cast<std::uint32_t>(c.height));
    Bitmap bmp = Loaded(file);
    fake.boxes.boxes.clear();
    bmp.AddFrame(255, 1, 17);
    // The conversion reports only for the 32-bit case; the 8-bit image is not one it converts.
    bmp.ConvertTo8BitGray();
    EXPECT_EQ(bmp.Histogram(), std::nullopt);
    EXPECT_EQ(bmp.Width(), c.width);
    EXPECT_EQ(bmp.Height(), c.height);
    EXPECT_EQ(bmp.bitsPerPixel(), c.bits);
    // AddFrame fails at statement 80 and Histogram at 130, and the header stays as loaded.
    std::vector<String> want{u"ERROR #9 Bitmap:AddFrame:80Subscript out of range"};
    if (c.bits == 32) want.push_back(u"ERROR #9 Bitmap:ConvertTo8BitGray:20Subscript out of range");
    want.push_back(u"ERROR #9 Bitmap:Histogram:130Subscript out of range");
    EXPECT_EQ(fake.boxes.Texts(), want) << c.width;
  }
}

TEST_F(BitmapTest, ASizeWhoseByteCountOverflowsIsRefused) {
  Bytes file = MakeBmp({.width = 1, .height = 1, .bits = 32});
  // 2147483647 × 2147483647 pixels of 4 bytes cannot be counted in 32 bits.
  testing_bmp::Put32(file, 18, 2147483647);
  testing_bmp::Put32(file, 22, 2147483647);
  Bitmap bmp = Loaded(file);
  fake.boxes.boxes.clear();
  EXPECT_EQ(bmp.Histogram(), std::nullopt);
  EXPECT_EQ(fake.boxes.Texts(), std::vector<String>{u"ERROR #9 Bitmap:Histogram:130Subscript out of range"});
}

TEST_F(BitmapTest, HistogramOfPixelsWithoutPaletteEntryReportsThem) {
  Bitmap b8 = Loaded(MakeBmp({.width = 2, .height = 1, .bits = 8, .clr_used = 2}));
  b8.SetPixel(0, 0, 1);
  // Entry 200 lies outside the two-entry palette: that pixel counts as brightness 0, after its
  // three palette reads each report error 9.
  b8.SetPixel(1, 0, 200);
  Bitmap::HistogramTable want{};
  want[2] = 1;
  want[0] = 1;
  EXPECT_EQ(b8.Histogram(), want);
  EXPECT_EQ(fake.boxes.Texts(), (Texts{Box(u"BrightnessAtPixel", 90, 9), Box(u"BrightnessAtPixel", 100, 9),
                                       Box(u"BrightnessAtPixel", 110, 9)}));
}

}  // namespace
}  // namespace plumeta
