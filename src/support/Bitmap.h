#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/ByteArray.h"
#include "automation/Procedure.h"
#include "automation/Text.h"

namespace plumeta {

struct GlobalVars;

// One BMP image in memory: the fields of its file and info headers, its
// palette and its pixel rows exactly as the file stores them (bottom row
// first, each row padded to a multiple of 4 bytes).
//
// Failing steps are shown in plain boxes ("ERROR #9 Bitmap:Pixel:30Subscript out
// of range", not logged) and the operation goes on; nothing is rolled back.
// Whatever a file claims, no step reads or writes outside the byte array, the
// palette or the pixel buffer: a block that does not lie wholly inside both its
// source and its destination fails with error 9 and nothing of it is copied.
class Bitmap {
 public:
  // A brightness count per value 0 to 255.
  using HistogramTable = std::array<std::int32_t, 256>;

  explicit Bitmap(GlobalVars& globals) : globals_(globals) {}

  // The header fields as last loaded or computed.
  bool IsLoaded() const { return m_IsLoaded; }
  std::int16_t FileType() const { return m_FileType; }
  std::int32_t FileSize() const { return m_FileSize; }
  std::int32_t Reserved() const { return 0; }
  std::int32_t BitmapOffset() const { return m_BitmapOffset; }
  std::int32_t BmpHeaderSize() const { return m_BmpHeaderSize; }
  std::int32_t Width() const { return m_Width; }
  std::int32_t Height() const { return m_Height; }
  std::int16_t Planes() const { return m_Planes; }
  std::int16_t bitsPerPixel() const { return m_bitsPerPixel; }
  std::int32_t Compression() const { return m_Compression; }
  std::int32_t SizeImage() const { return m_SizeImage; }
  std::int32_t XPelsPerMeter() const { return m_XPelsPerMeter; }
  std::int32_t YPelsPerMeter() const { return m_YPelsPerMeter; }
  std::int32_t ClrUsed() const { return m_ClrUsed; }
  std::int32_t ClrUsedImportant() const { return m_ClrUsedImportant; }

  // Returns palette entry i_Index (blue in the lowest byte, then green, red,
  // reserved). Throws AutomationError 9 outside the palette; reports nothing.
  std::int32_t Palette(std::int32_t i_Index) const;

  // Returns the pixel at column i_XPos of stored row i_YPos (its bytes, first
  // byte lowest); 0 after a reported failure (outside the rows: 9; a pixel
  // that does not fit 32 bits or whose offset leaves the 32-bit range: 6).
  std::int32_t Pixel(std::int32_t i_XPos, std::int32_t i_YPos);

  // Writes the low bytes of i_Pixel to that pixel, with the same failures.
  void SetPixel(std::int32_t i_XPos, std::int32_t i_YPos, std::int32_t i_Pixel);

  // Returns (blue + green + red) / 3 of a 32-bit pixel or of the palette
  // entry of an 8-bit pixel; 0 for other depths.
  std::uint8_t BrightnessAtPixel(std::int32_t i_XPos, std::int32_t i_YPos);

  // Returns the bytes of one pixel: 1 for 1 to 8 bits, 2 for 16, 3 for 24, 4 for 32.
  std::int16_t BytesPerPixel();

  // Returns the bytes of one stored row of i_Width pixels, raised to a
  // multiple of 4; 0 after a reported overflow.
  std::int32_t StoredWidth(std::int32_t i_Width, std::int16_t i_BytesPerPixel);

  // Takes the header fields, the palette (when ClrUsed is not 0) and the rows
  // from the bytes of a BMP file (positions counted from the first element)
  // and marks the image loaded, whatever failed on the way.
  void LoadFromByteArray(const ByteArray& i_ArrayOfBytes);

  // Returns the BMP file of FileSize bytes (lower bound 0); bytes outside the
  // header fields, the palette and the rows are 0.
  ByteArray SaveToByteArray();

  // Writes SaveToByteArray over the start of a file, creating it when missing;
  // a longer file keeps its later bytes.
  void SaveToFile(const String& i_Filename);

  // Loads the bytes of a file; a missing file is reported and not created.
  void LoadFromFile(const String& i_Filename);

  // Surrounds the image with i_HorzFrame columns left and right and
  // i_VertFrame rows at bottom and top in the colour i_Color (its low
  // BytesPerPixel bytes). A negative frame counts as 0.
  void AddFrame(std::int32_t i_Color, std::int16_t i_HorzFrame, std::int16_t i_VertFrame);

  // Returns to the state of a new object.
  void Clear();

  // Turns a 32-bit image without palette into an 8-bit image with a grey
  // palette (entry i: blue = green = red = i, reserved 255); any other image
  // is left as it is.
  void ConvertTo8BitGray();

  // Returns the number of pixels of each brightness for an 8- or 32-bit
  // image, or nothing (the number 0) for other depths.
  std::optional<HistogramTable> Histogram();

 private:
  // The row layout of the pixel buffer, when the buffer holds every row the
  // header describes and a pixel fits 32 bits.
  struct Layout {
    std::int64_t bytes_per_pixel;
    std::int64_t stored_width;
    std::int64_t height;
  };
  std::optional<Layout> CheckedLayout() const;
  // Returns the offset of byte `byte` of pixel (x, y) in the buffer; throws 9 or 6.
  std::size_t ByteOffset(std::int64_t x, std::int64_t y, std::int64_t byte) const;
  // Returns the offset of a whole pixel (all its bytes inside its row) and its
  // byte count; raises 9 outside the rows, 6 for a pixel wider than 32 bits.
  std::pair<std::size_t, std::int64_t> WholePixel(std::int64_t x, std::int64_t y) const;
  // Sets BitmapOffset, SizeImage and FileSize from the other fields at three statements.
  void FinishHeader(Procedure& p, std::int32_t statement);

  GlobalVars& globals_;
  bool m_IsLoaded = false;
  std::int16_t m_FileType = 0;
  std::int32_t m_FileSize = 0;
  std::int32_t m_BitmapOffset = 0;
  std::int32_t m_BmpHeaderSize = 0;
  std::int32_t m_Width = 0;
  std::int32_t m_Height = 0;
  std::int16_t m_Planes = 0;
  std::int16_t m_bitsPerPixel = 0;
  std::int32_t m_Compression = 0;
  std::int32_t m_SizeImage = 0;
  std::int32_t m_XPelsPerMeter = 0;
  std::int32_t m_YPelsPerMeter = 0;
  std::int32_t m_ClrUsed = 0;
  std::int32_t m_ClrUsedImportant = 0;
  std::vector<std::int32_t> m_Palette;
  std::vector<std::uint8_t> m_PixelData;
  // The length of the array last loaded; a save never makes an array larger
  // than this plus the header, palette and rows the image holds.
  std::int64_t m_LoadedLength = 0;
};

}  // namespace plumeta
