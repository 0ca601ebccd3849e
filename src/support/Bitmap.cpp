/*
 * Holds a bitmap as header fields, a palette of 32-bit entries and a buffer of pixel rows, each
 * row padded to a multiple of 4 bytes. It moves the image to and from byte arrays and files that
 * keep the header fields at fixed little-endian offsets. LoadFromByteArray fills the fields,
 * palette and rows; SaveToByteArray writes them back at the same offsets; the file methods wrap
 * these around the platform file system. AddFrame, ConvertTo8BitGray and Histogram first let
 * CheckedLayout confirm that the buffer holds the rows the header claims, and the first two end
 * with FinishHeader. Each public method runs as numbered Procedure steps, so a failing step is
 * reported and skipped.
 */
#include "support/Bitmap.h"

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

// Palette entries are int32 values copied to and from the array as raw bytes, so their order
// matches the file's only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "palette entries are copied as stored");

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Raises the overflow error instead of letting the cast wrap around.
std::int32_t Checked32(std::int64_t v) {
  if (v < kInt32Min || v > kInt32Max) Raise(err::kOverflow);
  return static_cast<std::int32_t>(v);
}

// The byte routines: a field must lie wholly inside the array.
std::uint32_t ReadAt(const std::vector<std::uint8_t>& a, std::int64_t offset, int size) {
  // The whole field must lie in the array: a 4-byte field at offset 30 needs at least 34 bytes.
  if (offset < 0 || offset + size > static_cast<std::int64_t>(a.size())) Raise(err::kSubscriptOutOfRange);
  std::uint32_t v = 0;
  // Bytes are assembled from the last one down, giving little-endian order: bytes 0x01 0x02 read
  // as 0x0201.
  for (int k = size - 1; k >= 0; --k) v = (v << 8) | a[static_cast<std::size_t>(offset + k)];
  return v;
}
std::int16_t ReadInt16At(const std::vector<std::uint8_t>& a, std::int64_t offset) {
  return static_cast<std::int16_t>(ReadAt(a, offset, 2));
}
std::int32_t ReadInt32At(const std::vector<std::uint8_t>& a, std::int64_t offset) {
  return static_cast<std::int32_t>(ReadAt(a, offset, 4));
}
void WriteAt(std::vector<std::uint8_t>& a, std::int64_t offset, std::uint32_t value, int size) {
  if (offset < 0 || offset + size > static_cast<std::int64_t>(a.size())) Raise(err::kSubscriptOutOfRange);
  for (int k = 0; k < size; ++k)
    a[static_cast<std::size_t>(offset + k)] = static_cast<std::uint8_t>(value >> (8 * k));
}
void WriteInt16At(std::vector<std::uint8_t>& a, std::int64_t offset, std::int16_t value) {
  WriteAt(a, offset, static_cast<std::uint16_t>(value), 2);
}
void WriteInt32At(std::vector<std::uint8_t>& a, std::int64_t offset, std::int32_t value) {
  WriteAt(a, offset, static_cast<std::uint32_t>(value), 4);
}

// Returns whether `count` bytes from `offset` lie inside a block of `size` bytes.
bool Inside(std::int64_t offset, std::int64_t count, std::size_t size) {
  // Comparing count with size - offset, rather than offset + count with size, keeps the test free
  // of overflow for large counts.
  return count >= 0 && offset >= 0 && offset <= static_cast<std::int64_t>(size) &&
         count <= static_cast<std::int64_t>(size) - offset;
}

// Copies a block that must lie wholly inside its source and its destination;
// otherwise nothing is copied and error 9 is raised.
void CopyBlock(const std::uint8_t* from, std::size_t from_size, std::int64_t from_offset, std::uint8_t* to,
               std::size_t to_size, std::int64_t to_offset, std::int64_t count) {
  // An empty block returns before any check, so a zero count never raises, whatever its offsets.
  if (count == 0) return;
  if (!Inside(from_offset, count, from_size) || !Inside(to_offset, count, to_size)) {
    Raise(err::kSubscriptOutOfRange);
  }
  std::memcpy(to + to_offset, from + from_offset, static_cast<std::size_t>(count));
}

// BytesPerPixel and StoredWidth without reports.
std::int64_t QuietBytesPerPixel(std::int16_t bits) { return (bits + 7) / 8; }
// For example, width 3 at 3 bytes per pixel is 9 bytes, stored as 12. A product outside 32 bits,
// or within 3 of the top, gives 0.
std::int64_t QuietStoredWidth(std::int64_t width, std::int64_t bytes_per_pixel) {
  const std::int64_t product = width * bytes_per_pixel;
  if (product < kInt32Min || product > kInt32Max - 3) return 0;
  return (product + 3) / 4 * 4;
}

std::int16_t Checked16(std::int64_t v) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
    Raise(err::kOverflow);
  }
  return static_cast<std::int16_t>(v);
}

}  // namespace

// Returns the bytes per pixel, padded row width and row count only when the depth is at most 4
// bytes, no size is negative and the buffer holds every row; otherwise it returns no value.
std::optional<Bitmap::Layout> Bitmap::CheckedLayout() const {
  const std::int64_t bpp = QuietBytesPerPixel(m_bitsPerPixel);
  if (bpp < 0 || bpp > 4 || m_Width < 0 || m_Height < 0) return std::nullopt;
  // In 64 bits: a row of more than 2^31 bytes is never held, however the header sizes it.
  const std::int64_t stored = (m_Width * bpp + 3) / 4 * 4;
  // The rows must fit in the buffer, and a header cannot claim rows without
  // bytes or a width without rows (only the empty image has neither).
  const auto held = static_cast<std::int64_t>(m_PixelData.size());
  // Width 0 with height 5 is refused, and so is width 4 with height 0.
  if ((stored == 0) != (m_Height == 0)) return std::nullopt;
  // Dividing avoids multiplying: 12-byte rows at height 2 need 24 bytes, and 23 / 2 = 11 refuses a
  // 23-byte buffer.
  if (m_Height > 0 && stored > held / m_Height) return std::nullopt;
  return Layout{bpp, stored, m_Height};
}

// Returns the buffer index of byte `byte` of pixel (x, y). It raises overflow for a column beyond
// 32 bits, and the subscript error for a row outside the image, a byte outside the padded row, or
// an index past the buffer.
std::size_t Bitmap::ByteOffset(std::int64_t x, std::int64_t y, std::int64_t byte) const {
  const std::int64_t bpp = QuietBytesPerPixel(m_bitsPerPixel);
  const std::int64_t column = x * bpp;
  if (column < kInt32Min || column > kInt32Max) Raise(err::kOverflow);
  const std::int64_t start = column + byte;
  // The bound is the padded width, so a byte in the row padding passes this check.
  const std::int64_t stored = QuietStoredWidth(m_Width, bpp);
  if (y < 0 || y >= m_Height || start < 0 || start >= stored) Raise(err::kSubscriptOutOfRange);
  const std::int64_t offset = y * stored + start;
  if (offset >= static_cast<std::int64_t>(m_PixelData.size())) Raise(err::kSubscriptOutOfRange);
  return static_cast<std::size_t>(offset);
}

std::int32_t Bitmap::Palette(std::int32_t i_Index) const {
  if (i_Index < 0 || static_cast<std::size_t>(i_Index) >= m_Palette.size()) Raise(err::kSubscriptOutOfRange);
  return m_Palette[static_cast<std::size_t>(i_Index)];
}

std::pair<std::size_t, std::int64_t> Bitmap::WholePixel(std::int64_t x, std::int64_t y) const {
  const std::size_t at = ByteOffset(x, y, 0);
  const std::int64_t bpp = QuietBytesPerPixel(m_bitsPerPixel);
  // The whole pixel must lie in its row (not reach past the row padding).
  ByteOffset(x, y, bpp - 1);
  // A pixel is returned as 32 bits, so a depth of more than 4 bytes is refused.
  if (bpp > 4) Raise(err::kOverflow);
  return {at, bpp};
}

std::int32_t Bitmap::Pixel(std::int32_t i_XPos, std::int32_t i_YPos) {
  std::int32_t result = 0;
  Procedure p = Begin(globals_, modules::kBitmap, u"Pixel");
  p.Step(30, [&] {
    const auto [at, bpp] = WholePixel(i_XPos, i_YPos);
    std::uint32_t v = 0;
    // The pixel's first byte becomes the low byte: a 24-bit pixel stored as 0x10 0x20 0x30 reads
    // as 0x302010.
    for (std::int64_t k = bpp - 1; k >= 0; --k) v = (v << 8) | m_PixelData[at + static_cast<std::size_t>(k)];
    result = static_cast<std::int32_t>(v);
  });
  return result;
}

void Bitmap::SetPixel(std::int32_t i_XPos, std::int32_t i_YPos, std::int32_t i_Pixel) {
  Procedure p = Begin(globals_, modules::kBitmap, u"Pixel");
  p.Step(10, [&] {
    const auto [at, bpp] = WholePixel(i_XPos, i_YPos);
    // The low bpp bytes of i_Pixel are written in the order Pixel reads them; higher bytes are
    // dropped for depths below 32.
    for (std::int64_t k = 0; k < bpp; ++k) {
      m_PixelData[at + static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(i_Pixel) >> (8 * k));
    }
  });
}

// Each byte or palette read is its own step, so a failing read is reported and its part is left
// out of the sum. The sum is at most 765, so sum / 3 fits a byte. Other depths give 0.
std::uint8_t Bitmap::BrightnessAtPixel(std::int32_t i_XPos, std::int32_t i_YPos) {
  Procedure p = Begin(globals_, modules::kBitmap, u"BrightnessAtPixel");
  std::int32_t sum = 0;
  if (p.Test(30, [&] { return m_bitsPerPixel == 32; })) {
    p.Step(40, [&] { sum += m_PixelData[ByteOffset(i_XPos, i_YPos, 0)]; });
    p.Step(50, [&] { sum += m_PixelData[ByteOffset(i_XPos, i_YPos, 1)]; });
    p.Step(60, [&] { sum += m_PixelData[ByteOffset(i_XPos, i_YPos, 2)]; });
  } else if (p.Test(70, [&] { return m_bitsPerPixel == 8; })) {
    std::uint8_t index = 0;
    p.Step(80, [&] { index = m_PixelData[ByteOffset(i_XPos, i_YPos, 0)]; });
    // Bits 16-23, 0-7 and 8-15 of the palette entry are added; bits 24-31 are never counted.
    p.Step(90, [&] { sum += (static_cast<std::uint32_t>(Palette(index)) >> 16) & 0xFF; });
    p.Step(100, [&] { sum += static_cast<std::uint32_t>(Palette(index)) & 0xFF; });
    p.Step(110, [&] { sum += (static_cast<std::uint32_t>(Palette(index)) >> 8) & 0xFF; });
  } else {
    sum = 0;
  }
  return static_cast<std::uint8_t>(sum / 3);
}

std::int16_t Bitmap::BytesPerPixel() {
  Procedure p = Begin(globals_, modules::kBitmap, u"BytesPerPixel");
  std::int16_t result = 0;
  p.Step(10, [&] {
    // If MakeMultipleOf gives no value, value_or makes the result 0 bytes per pixel.
    result = static_cast<std::int16_t>(MakeMultipleOf(globals_, m_bitsPerPixel, 8).value_or(0) / 8);
  });
  return result;
}

std::int32_t Bitmap::StoredWidth(std::int32_t i_Width, std::int16_t i_BytesPerPixel) {
  Procedure p = Begin(globals_, modules::kBitmap, u"StoredWidth");
  std::int32_t result = 0;
  p.Step(10, [&] {
    // The product is formed in 64 bits and must fit in 32 bits before it is rounded up to a
    // multiple of 4.
    const std::int32_t product = Checked32(static_cast<std::int64_t>(i_Width) * i_BytesPerPixel);
    result = MakeMultipleOf(globals_, product, 4).value_or(0);
  });
  return result;
}

// Reads the header fields at fixed offsets, skipping bytes 6 to 9, then the palette just after the
// header, then the rows from m_BitmapOffset. A field that cannot be read is reported and keeps its
// previous value.
void Bitmap::LoadFromByteArray(const ByteArray& i_ArrayOfBytes) {
  Procedure p = Begin(globals_, modules::kBitmap, u"LoadFromByteArray");
  const std::vector<std::uint8_t>& bytes = i_ArrayOfBytes.Bytes();
  p.Step(10, [&] { m_FileType = ReadInt16At(bytes, 0); });
  p.Step(20, [&] { m_FileSize = ReadInt32At(bytes, 2); });
  p.Step(40, [&] { m_BitmapOffset = ReadInt32At(bytes, 10); });
  p.Step(50, [&] { m_BmpHeaderSize = ReadInt32At(bytes, 14); });
  p.Step(60, [&] { m_Width = ReadInt32At(bytes, 18); });
  p.Step(70, [&] { m_Height = ReadInt32At(bytes, 22); });
  p.Step(80, [&] { m_Planes = ReadInt16At(bytes, 26); });
  p.Step(90, [&] { m_bitsPerPixel = ReadInt16At(bytes, 28); });
  p.Step(100, [&] { m_Compression = ReadInt32At(bytes, 30); });
  p.Step(110, [&] { m_SizeImage = ReadInt32At(bytes, 34); });
  p.Step(120, [&] { m_XPelsPerMeter = ReadInt32At(bytes, 38); });
  p.Step(130, [&] { m_YPelsPerMeter = ReadInt32At(bytes, 42); });
  p.Step(140, [&] { m_ClrUsed = ReadInt32At(bytes, 46); });
  p.Step(150, [&] { m_ClrUsedImportant = ReadInt32At(bytes, 50); });

  if (p.Test(160, [&] { return m_ClrUsed != 0; })) {
    // A palette that could not lie inside the array is not made; none is left.
    p.Step(170, [&] {
      // Entries whose 4 bytes together exceed the whole array cannot lie in it; refusing them
      // before assign stops a bad count from sizing a huge palette.
      if (m_ClrUsed < 0 ||
          static_cast<std::int64_t>(m_ClrUsed) * 4 > static_cast<std::int64_t>(bytes.size())) {
        m_Palette.clear();
        Raise(err::kSubscriptOutOfRange);
      }
      m_Palette.assign(static_cast<std::size_t>(m_ClrUsed), 0);
    });
    p.Step(180, [&] {
      // The palette starts after the 14-byte file header and the m_BmpHeaderSize-byte info header.
      // If it does not lie in the array, nothing is copied and the entries stay zero.
      CopyBlock(bytes.data(), bytes.size(), 14 + static_cast<std::int64_t>(m_BmpHeaderSize),
                reinterpret_cast<std::uint8_t*>(m_Palette.data()), m_Palette.size() * 4, 0,
                4 * static_cast<std::int64_t>(m_ClrUsed));
    });
  }

  // The rows are taken in one pass when they lie inside the array; otherwise
  // the buffer is zero-filled and the copy fails.
  const std::int64_t row = StoredWidth(m_Width, BytesPerPixel());
  // row is 0 when BytesPerPixel or StoredWidth failed, which leaves an empty pixel buffer.
  const std::int64_t size = row * m_Height;
  bool copied = false;
  p.Step(200, [&] {
    if (row < 0 || m_Height < 0 || size > static_cast<std::int64_t>(bytes.size())) {
      m_PixelData.clear();
      Raise(err::kSubscriptOutOfRange);
    }
    if (size > 0 && Inside(m_BitmapOffset, size, bytes.size())) {
      const auto first = bytes.begin() + m_BitmapOffset;
      m_PixelData.assign(first, first + size);
      copied = true;
    } else {
      m_PixelData.assign(static_cast<std::size_t>(size), 0);
    }
  });
  // If the rows did not fit at m_BitmapOffset, this copy raises the subscript error, so the fault
  // is reported while the zero-filled buffer keeps its size; a zero size copies nothing and
  // reports nothing.
  p.Step(210, [&] {
    if (!copied) {
      CopyBlock(bytes.data(), bytes.size(), m_BitmapOffset, m_PixelData.data(), m_PixelData.size(), 0, size);
    }
  });
  // Both fields are set even if earlier steps failed; m_LoadedLength bounds the array
  // SaveToByteArray may make.
  m_IsLoaded = true;
  m_LoadedLength = static_cast<std::int64_t>(bytes.size());
}

ByteArray Bitmap::SaveToByteArray() {
  Procedure p = Begin(globals_, modules::kBitmap, u"SaveToByteArray");
  ByteArray out;
  p.Step(20, [&] {
    if (m_FileSize <= 0) Raise(err::kSubscriptOutOfRange);
    // No larger array than the file the image came from plus all the image holds.
    const std::int64_t limit = m_LoadedLength + 54 + 4 * static_cast<std::int64_t>(m_Palette.size()) +
                               static_cast<std::int64_t>(m_PixelData.size());
    if (m_FileSize > limit) Raise(err::kOutOfMemory);
    out = ByteArray(std::vector<std::uint8_t>(static_cast<std::size_t>(m_FileSize)));
  });
  std::vector<std::uint8_t>& b = out.Bytes();
  p.Step(30, [&] { WriteInt16At(b, 0, m_FileType); });
  p.Step(40, [&] { WriteInt32At(b, 2, m_FileSize); });
  // Bytes 6 to 9, which LoadFromByteArray skips, are written as zero.
  p.Step(50, [&] { WriteInt32At(b, 6, 0); });
  p.Step(60, [&] { WriteInt32At(b, 10, m_BitmapOffset); });
  p.Step(70, [&] { WriteInt32At(b, 14, m_BmpHeaderSize); });
  p.Step(80, [&] { WriteInt32At(b, 18, m_Width); });
  p.Step(90, [&] { WriteInt32At(b, 22, m_Height); });
  p.Step(100, [&] { WriteInt16At(b, 26, m_Planes); });
  p.Step(110, [&] { WriteInt16At(b, 28, m_bitsPerPixel); });
  p.Step(120, [&] { WriteInt32At(b, 30, m_Compression); });
  p.Step(130, [&] { WriteInt32At(b, 34, m_SizeImage); });
  p.Step(140, [&] { WriteInt32At(b, 38, m_XPelsPerMeter); });
  p.Step(150, [&] { WriteInt32At(b, 42, m_YPelsPerMeter); });
  p.Step(160, [&] { WriteInt32At(b, 46, m_ClrUsed); });
  p.Step(170, [&] { WriteInt32At(b, 50, m_ClrUsedImportant); });
  if (p.Test(180, [&] { return m_ClrUsed != 0; })) {
    p.Step(190, [&] {
      // If step 20 failed, out is unallocated and each header write has already failed; this check
      // then reports the palette copy as out of range.
      if (!out.IsAllocated()) Raise(err::kSubscriptOutOfRange);
      CopyBlock(reinterpret_cast<const std::uint8_t*>(m_Palette.data()), m_Palette.size() * 4, 0, b.data(),
                b.size(), 14 + static_cast<std::int64_t>(m_BmpHeaderSize),
                4 * static_cast<std::int64_t>(m_ClrUsed));
    });
  }
  p.Step(210, [&] {
    // The count comes from the header's width, depth and height, not from the buffer size;
    // CopyBlock raises if either side lacks those bytes.
    const std::int64_t count = static_cast<std::int64_t>(StoredWidth(m_Width, BytesPerPixel())) * m_Height;
    if (!out.IsAllocated()) Raise(err::kSubscriptOutOfRange);
    CopyBlock(m_PixelData.data(), m_PixelData.size(), 0, b.data(), b.size(), m_BitmapOffset, count);
  });
  return out;
}

void Bitmap::SaveToFile(const String& i_Filename) {
  Procedure p = Begin(globals_, modules::kBitmap, u"SaveToFile");
  FileSystem& files = globals_.platform.files;
  ByteArray bytes;
  // Opening for reading and writing creates a missing file and keeps an existing one whole.
  p.Step(30, [&] { files.WriteBytes(i_Filename, {}, WriteMode::kOverwriteStart); });
  p.Step(30, [&] { bytes = SaveToByteArray(); });
  p.Step(40, [&] { files.WriteBytes(i_Filename, bytes.Bytes(), WriteMode::kOverwriteStart); });
}

void Bitmap::LoadFromFile(const String& i_Filename) {
  Procedure p = Begin(globals_, modules::kBitmap, u"LoadFromFile");
  FileSystem& files = globals_.platform.files;
  ByteArray bytes;
  // A missing file is reported as not found; the later steps still run and report their own
  // failures.
  p.Step(40, [&] {
    if (!files.FileExists(i_Filename)) Raise(err::kFileNotFound);
  });
  p.Step(50, [&] { bytes = ByteArray(files.ReadBytes(i_Filename)); });
  p.Step(70, [&] { LoadFromByteArray(bytes); });
}

// Builds the larger buffer first: it paints the side columns over the full new height, then the
// top and bottom bands between them, then copies the old rows into the middle. Only after that are
// the buffer and sizes replaced.
void Bitmap::AddFrame(std::int32_t i_Color, std::int16_t i_HorzFrame, std::int16_t i_VertFrame) {
  Procedure p = Begin(globals_, modules::kBitmap, u"AddFrame");
  // A negative frame would cut pixels off; it is taken as no frame on that side.
  const std::int16_t horz = i_HorzFrame < 0 ? std::int16_t{0} : i_HorzFrame;
  const std::int16_t vert = i_VertFrame < 0 ? std::int16_t{0} : i_VertFrame;
  // Twice each frame must fit 16 bits and each new size 32 bits; width 10 with a horizontal frame
  // of 3 becomes 16.
  std::int32_t new_width = 0;
  std::int32_t new_height = 0;
  std::int32_t new_row = 0;
  std::vector<std::uint8_t> buffer;
  // Nothing is changed unless the new buffer can be made and the old one holds its rows.
  if (!p.Step(50, [&] { new_width = Checked32(m_Width + static_cast<std::int64_t>(Checked16(2 * horz))); }) ||
      !p.Step(60,
              [&] { new_height = Checked32(m_Height + static_cast<std::int64_t>(Checked16(2 * vert))); })) {
    return;
  }
  p.Step(70, [&] { new_row = StoredWidth(new_width, BytesPerPixel()); });
  const std::optional<Layout> old = CheckedLayout();
  if (!p.Step(80, [&] {
        if (!old) Raise(err::kSubscriptOutOfRange);
        const std::int64_t size = static_cast<std::int64_t>(new_row) * new_height;
        // new_row below new_width × bpp means StoredWidth failed and gave 0; the new buffer must
        // also stay within 32-bit size.
        if (new_row < new_width * old->bytes_per_pixel || size > kInt32Max) Raise(err::kOverflow);
        buffer.assign(static_cast<std::size_t>(size), 0);
      })) {
    return;
  }

  const std::size_t bpp = static_cast<std::size_t>(old->bytes_per_pixel);
  const std::size_t width = static_cast<std::size_t>(m_Width);
  const std::size_t height = static_cast<std::size_t>(m_Height);
  const std::size_t row = static_cast<std::size_t>(new_row);
  std::size_t h = static_cast<std::size_t>(horz);
  std::size_t v = static_cast<std::size_t>(vert);
  // The colour's bytes, low first as SetPixel stores them; only the first bpp bytes are painted.
  std::uint8_t colour[4];
  for (std::size_t k = 0; k < 4; ++k)
    colour[k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(i_Color) >> (8 * k));
  // An image without depth (a new or cleared one) has no pixel bytes to move.
  if (bpp == 0) {
    h = 0;
    v = 0;
  }
  auto paint = [&](std::size_t x, std::size_t y) {
    std::memcpy(buffer.data() + y * row + x * bpp, colour, bpp);
  };
  // Left and right columns over every new row, corners included.
  for (std::size_t y = 0; y < static_cast<std::size_t>(new_height); ++y) {
    for (std::size_t x = 0; x < h; ++x) {
      paint(x, y);
      paint(h + width + x, y);
    }
  }
  // The top and bottom bands lie only between the columns: with h 2, width 5 and v 1, rows 0 and
  // height + 1 get columns 2 to 6.
  for (std::size_t y = 0; y < v; ++y) {
    for (std::size_t x = h; x < h + width; ++x) {
      paint(x, y);
      paint(x, v + y + height);
    }
  }
  const std::size_t old_row = static_cast<std::size_t>(old->stored_width);
  // Old rows are read at the old padded width, which CheckedLayout confirmed the buffer holds; a
  // zero row length skips the copy.
  for (std::size_t y = 0; y < height && width * bpp > 0; ++y) {
    std::memcpy(buffer.data() + (v + y) * row + h * bpp, m_PixelData.data() + y * old_row, width * bpp);
  }

  // The image changes only here, after every pixel of the new buffer is in place.
  p.Step(280, [&] { m_PixelData = std::move(buffer); });
  p.Step(290, [&] { m_Width = new_width; });
  p.Step(300, [&] { m_Height = new_height; });
  FinishHeader(p, 310);
}

// Recomputes the pixel offset, image size and file size as three steps numbered from `statement`.
// For example, a 40-byte info header with 256 entries puts the rows at 14 + 40 + 1024 = 1078.
void Bitmap::FinishHeader(Procedure& p, std::int32_t statement) {
  p.Step(statement, [&] {
    m_BitmapOffset =
        Checked32(14 + static_cast<std::int64_t>(m_BmpHeaderSize) + 4 * static_cast<std::int64_t>(m_ClrUsed));
  });
  p.Step(statement + 10, [&] {
    // If StoredWidth or BytesPerPixel fails, it reports the failure and gives 0, which makes
    // m_SizeImage 0.
    m_SizeImage = Checked32(static_cast<std::int64_t>(StoredWidth(m_Width, BytesPerPixel())) * m_Height);
  });
  p.Step(statement + 20,
         [&] { m_FileSize = Checked32(static_cast<std::int64_t>(m_BitmapOffset) + m_SizeImage); });
}

// With every size at zero and both buffers empty, CheckedLayout accepts the result as the empty
// image.
void Bitmap::Clear() {
  m_IsLoaded = false;
  m_FileSize = 0;
  m_FileType = 0;
  m_bitsPerPixel = 0;
  m_BitmapOffset = 0;
  m_BmpHeaderSize = 0;
  m_Width = 0;
  m_Height = 0;
  m_Planes = 0;
  m_Compression = 0;
  m_SizeImage = 0;
  m_XPelsPerMeter = 0;
  m_YPelsPerMeter = 0;
  m_ClrUsed = 0;
  m_ClrUsedImportant = 0;
  m_Palette.clear();
  m_PixelData.clear();
  m_LoadedLength = 0;
}

// Works only on 32-bit images without a palette. It builds a 256-entry gray palette, where entry i
// has i in each of its three low bytes and 0xFF on top, then maps each pixel to the average of its
// first three bytes.
void Bitmap::ConvertTo8BitGray() {
  Procedure p = Begin(globals_, modules::kBitmap, u"ConvertTo8BitGray");
  if (!p.Test(20, [&] { return m_bitsPerPixel == 32 && m_ClrUsed == 0; })) return;
  // An image whose buffer does not hold the rows its header describes is left as it is.
  const std::optional<Layout> old = CheckedLayout();
  if (!old) {
    p.Step(20, [] { Raise(err::kSubscriptOutOfRange); });
    return;
  }
  p.Step(50, [&] { m_ClrUsed = 256; });
  p.Step(60, [&] { m_ClrUsedImportant = 256; });
  p.Step(70, [&] { m_Palette.assign(256, 0); });
  p.Step(90, [&] {
    for (std::uint32_t i = 0; i < 256; ++i) {
      m_Palette.at(i) = static_cast<std::int32_t>(0xFF000000u | (i << 16) | (i << 8) | i);
    }
  });
  std::int32_t new_row = 0;
  std::vector<std::uint8_t> buffer;
  if (!p.Step(150, [&] {
        new_row = StoredWidth(m_Width, 1);
        // Rows of 1 byte per pixel, padded: width 5 gives 8-byte rows.
        buffer.assign(static_cast<std::size_t>(new_row) * static_cast<std::size_t>(m_Height), 0);
      })) {
    return;
  }
  const std::size_t width = static_cast<std::size_t>(m_Width);
  const std::size_t old_row = static_cast<std::size_t>(old->stored_width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(m_Height); ++y) {
    const std::uint8_t* from = m_PixelData.data() + y * old_row;
    std::uint8_t* to = buffer.data() + y * static_cast<std::size_t>(new_row);
    // Each source pixel takes four bytes, the fourth ignored; CheckedLayout has confirmed the old
    // rows lie in the buffer.
    for (std::size_t x = 0; x < width; ++x, from += 4) {
      to[x] = static_cast<std::uint8_t>((from[0] + from[1] + from[2]) / 3);
    }
  }
  p.Step(260, [&] { m_PixelData = std::move(buffer); });
  p.Step(270, [&] { m_bitsPerPixel = 8; });
  FinishHeader(p, 280);
}

// Counts pixels by brightness for 8- and 32-bit images, computing brightness as BrightnessAtPixel
// does; other depths give no table.
std::optional<Bitmap::HistogramTable> Bitmap::Histogram() {
  Procedure p = Begin(globals_, modules::kBitmap, u"Histogram");
  if (p.Test(40, [&] { return m_bitsPerPixel != 8 && m_bitsPerPixel != 32; })) return std::nullopt;
  HistogramTable table{};
  // An image whose buffer does not hold the rows its header describes has no histogram.
  const std::optional<Layout> layout = CheckedLayout();
  if (!layout) {
    p.Step(130, [] { Raise(err::kSubscriptOutOfRange); });
    return std::nullopt;
  }
  const std::size_t width = static_cast<std::size_t>(m_Width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(m_Height); ++y) {
    const std::uint8_t* from = m_PixelData.data() + y * static_cast<std::size_t>(layout->stored_width);
    for (std::size_t x = 0; x < width; ++x) {
      std::uint32_t b = 0;
      if (m_bitsPerPixel == 32) {
        // Three bytes sum to at most 765, so the brightness is at most 255.
        b = (from[4 * x] + from[4 * x + 1] + from[4 * x + 2]) / 3u;
      } else if (from[x] < m_Palette.size()) {
        const auto e = static_cast<std::uint32_t>(m_Palette[from[x]]);
        b = ((e & 0xFF) + ((e >> 8) & 0xFF) + ((e >> 16) & 0xFF)) / 3u;
      } else {
        // A pixel without palette entry is reported as BrightnessAtPixel reports it.
        b = BrightnessAtPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      }
      // An index past the palette makes all three palette steps in BrightnessAtPixel fail, so that
      // pixel is counted at brightness 0.
      ++table[b];
    }
  }
  return table;
}

}  // namespace plumeta
