/*
 * Converts between ink::Raster pictures and PNG files of 8 bits a channel, with zlib doing the
 * deflate step in both directions. WritePng lays each row out as a 0 filter byte and RGB triples,
 * compresses them, and wraps the result in IHDR, IDAT and IEND chunks. ReadPng walks the chunks,
 * checks the header, inflates the joined IDAT data, undoes each row's filter against the row
 * above, and turns grey, RGB or palette bytes into opaque pixels.
 */
#include "adapters/win32/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace plumeta::adapters {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Width times height is checked against this cap before the inflate buffer is sized, so a header
// cannot ask for an unbounded allocation.
constexpr std::uint64_t kMaxPixels = 25'000'000;

void PutU32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its start is taken after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out,
         static_cast<std::uint32_t>(::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Predicts from the left (a), above (b) and upper-left (c) bytes, with ties going to a and then to
// b: for a=10, b=20, c=15, p is 15 and the distances are 5, 5 and 0, so c wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const ink::Raster& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  // One filter byte plus three bytes a pixel: a picture 2 pixels wide gives rows of 7 bytes.
  const std::size_t stride = std::size_t(picture.width) * 3 + 1;
  Bytes raw(stride * std::size_t(picture.height));
  for (std::int32_t y = 0; y < picture.height; ++y) {
    std::uint8_t* row = raw.data() + std::size_t(y) * stride;
    row[0] = 0;  // no filter
    const std::uint32_t* pixels = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x) {
      // The pixel 0x00112233 is written as 11 22 33; its top byte is dropped.
      row[1 + x * 3] = static_cast<std::uint8_t>(pixels[x] >> 16);
      row[2 + x * 3] = static_cast<std::uint8_t>(pixels[x] >> 8);
      row[3 + x * 3] = static_cast<std::uint8_t>(pixels[x]);
    }
  }
  // compressBound is the most deflate can need; compress2 at level 9 then sets packed_size to the
  // bytes used, and the buffer is cut to that size.
  uLongf packed_size = ::compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packed_size);
  if (::compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(packed_size);

  Bytes file(kSignature.begin(), kSignature.end());
  Bytes header;
  PutU32(header, static_cast<std::uint32_t>(picture.width));
  PutU32(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, not interlaced
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  return out.good();
}

std::optional<ink::Raster> ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
    return std::nullopt;
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = -1, interlace = 0;
  Bytes packed, palette;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12. The
  // loop condition keeps the subtraction below from wrapping, and a length that runs past the file
  // ends the read with nothing.
  for (std::size_t at = kSignature.size(); at + 12 <= file.size();) {
    const std::uint32_t length = GetU32(&file[at]);
    if (length > file.size() - at - 12) return std::nullopt;
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint8_t* data = &file[at + 8];
    // A later IHDR replaces an earlier one, IDAT chunks are joined in order, and unknown types are
    // stepped over.
    if (type == "IHDR" && length >= 13) {
      width = GetU32(data);
      height = GetU32(data + 4);
      depth = data[8];
      colour = data[9];
      interlace = data[12];
    } else if (type == "PLTE") {
      palette.assign(data, data + length);
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    at += std::size_t{length} + 12;
  }
  // Bytes per pixel for each PNG colour type; any other type gives 0 and is refused below.
  const int channels = colour == 0   ? 1
                       : colour == 2 ? 3
                       : colour == 3 ? 1
                       : colour == 4 ? 2
                       : colour == 6 ? 4
                                     : 0;
  if (width == 0 || height == 0 || std::uint64_t{width} * height > kMaxPixels || depth != 8 ||
      channels == 0 || interlace != 0 || (colour == 3 && palette.empty()))
    return std::nullopt;
  const std::size_t stride = std::size_t{width} * channels;
  // Each row inflates to its filter byte plus stride bytes, and any other total is refused.
  Bytes raw((stride + 1) * height);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  if (::uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_size != raw.size())
    return std::nullopt;

  ink::Raster picture;
  picture.width = static_cast<std::int32_t>(width);
  picture.height = static_cast<std::int32_t>(height);
  picture.pixels.resize(std::size_t{width} * height);
  Bytes previous(stride, 0), row(stride);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = raw.data() + y * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // a and c are the same channel one pixel back, or 0 at the start of a row; previous starts
      // as zeros for the first row. Sums wrap modulo 256 through the byte cast.
      const int a = i >= std::size_t(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= std::size_t(channels) ? previous[i - channels] : 0;
      const int x = line[1 + i];
      switch (filter) {
        case 0:
          row[i] = static_cast<std::uint8_t>(x);
          break;
        case 1:
          row[i] = static_cast<std::uint8_t>(x + a);
          break;
        case 2:
          row[i] = static_cast<std::uint8_t>(x + b);
          break;
        case 3:
          row[i] = static_cast<std::uint8_t>(x + (a + b) / 2);
          break;
        case 4:
          row[i] = static_cast<std::uint8_t>(x + Paeth(a, b, c));
          break;
        default:
          return std::nullopt;
      }
    }
    std::uint32_t* out = picture.Row(static_cast<std::int32_t>(y));
    for (std::uint32_t px = 0; px < width; ++px) {
      const std::uint8_t* p = &row[std::size_t{px} * channels];
      // Grey and grey with alpha copy one sample into all three channels; the channel step skips
      // alpha bytes.
      std::uint32_t r = p[0], g = p[0], b = p[0];
      if (colour == 2 || colour == 6) g = p[1], b = p[2];
      if (colour == 3) {
        // A palette index past the PLTE entries ends the read with nothing.
        if (std::size_t{p[0]} * 3 + 2 >= palette.size()) return std::nullopt;
        r = palette[p[0] * 3], g = palette[p[0] * 3 + 1], b = palette[p[0] * 3 + 2];
      }
      // Every pixel comes out opaque: a grey sample of 0x80 becomes 0xFF808080.
      out[px] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    previous.swap(row);
  }
  return picture;
}

}  // namespace plumeta::adapters
