#include "ink/VectorImageFiles.h"

#include <algorithm>
#include <cmath>

#include "ink/InkLayout.h"

namespace plumeta::ink {
namespace {

// Little-endian writer with patching of earlier fields.
class Bytes {
 public:
  std::vector<std::uint8_t> data;

  std::size_t Size() const { return data.size(); }
  void U16(std::uint16_t v) {
    data.push_back(static_cast<std::uint8_t>(v));
    data.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

std::int16_t Coord(double v) {
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

struct Point16 {
  std::int16_t x, y;
};

// The strokes as image coordinates, each split into pieces of at most max_points points that
// share their end points; a one-point stroke becomes a zero-length line so that it shows as a dot.
std::vector<std::vector<Point16>> Polylines(const Signature& sig, const RenderOptions& o,
                                            std::size_t max_points) {
  const InkLayout layout = LayOutInk(sig, o.justify_mode, o.justify_x, o.justify_y, o.width, o.height);
  std::vector<std::vector<Point16>> lines;
  for (const Stroke& s : sig.strokes) {
    if (s.points.empty()) continue;
    std::vector<Point16> all;
    all.reserve(s.points.size());
    for (const InkPoint& p : s.points) all.push_back({Coord(layout.X(p)), Coord(layout.Y(p))});
    if (all.size() == 1) all.push_back(all.front());
    for (std::size_t start = 0; start + 1 < all.size(); start += max_points - 1) {
      const std::size_t end = std::min(all.size(), start + max_points);
      lines.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(start),
                         all.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  return lines;
}

int PenWidth(const RenderOptions& o) { return std::clamp(o.pen_width, 1, std::max(o.width, o.height)); }

}  // namespace

std::vector<std::uint8_t> MakeWmf(const Signature& sig, const RenderOptions& o) {
  CheckImageSize(o);
  Bytes b;
  // Placeable header.
  b.U32(0x9AC6CDD7u);
  b.U16(0);  // handle
  b.I16(0);
  b.I16(0);
  b.I16(static_cast<std::int16_t>(o.width));
  b.I16(static_cast<std::int16_t>(o.height));
  b.U16(96);  // units per inch
  b.U32(0);   // reserved
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2)
    checksum ^= static_cast<std::uint16_t>(b.data[i] | (b.data[i + 1] << 8));
  b.U16(checksum);

  const std::size_t start = b.Size();
  // Metafile header; the file size and the largest record are patched in at the end.
  b.U16(1);       // in memory
  b.U16(9);       // header words
  b.U16(0x0300);  // version
  const std::size_t size_at = b.Size();
  b.U32(0);
  b.U16(1);  // objects: the pen
  const std::size_t max_record_at = b.Size();
  b.U32(0);
  b.U16(0);

  std::uint32_t max_record = 0;
  auto record = [&](std::uint32_t words, std::uint16_t function) {
    max_record = std::max(max_record, words);
    b.U32(words);
    b.U16(function);
  };
  record(5, 0x020B);  // SETWINDOWORG y, x
  b.I16(0);
  b.I16(0);
  record(5, 0x020C);  // SETWINDOWEXT y, x
  b.I16(static_cast<std::int16_t>(o.height));
  b.I16(static_cast<std::int16_t>(o.width));
  record(8, 0x02FA);  // CREATEPENINDIRECT: solid pen, width, black
  b.U16(0);
  b.I16(static_cast<std::int16_t>(PenWidth(o)));
  b.I16(0);
  b.U32(0x00000000u);
  record(4, 0x012D);  // SELECTOBJECT 0
  b.U16(0);
  for (const std::vector<Point16>& line : Polylines(sig, o, 32767)) {
    record(static_cast<std::uint32_t>(4 + 2 * line.size()), 0x0325);  // POLYLINE
    b.I16(static_cast<std::int16_t>(line.size()));
    for (const Point16& p : line) {
      b.I16(p.x);
      b.I16(p.y);
    }
  }
  record(4, 0x01F0);  // DELETEOBJECT 0
  b.U16(0);
  record(3, 0x0000);  // EOF
  b.PatchU32(size_at, static_cast<std::uint32_t>((b.Size() - start) / 2));
  b.PatchU32(max_record_at, max_record);
  return std::move(b.data);
}

std::vector<std::uint8_t> MakeEmf(const Signature& sig, const RenderOptions& o) {
  CheckImageSize(o);
  Bytes b;
  std::uint32_t records = 0;
  auto record = [&](std::uint32_t type, std::uint32_t size) {
    ++records;
    b.U32(type);
    b.U32(size);
  };
  // Header; the file size and the record count are patched in at the end.
  record(1, 88);
  b.I32(0);  // bounds, inclusive, in device units
  b.I32(0);
  b.I32(o.width - 1);
  b.I32(o.height - 1);
  const std::int32_t frame_w = static_cast<std::int32_t>(std::lround(o.width * 2540.0 / 96));  // 0.01 mm
  const std::int32_t frame_h = static_cast<std::int32_t>(std::lround(o.height * 2540.0 / 96));
  b.I32(0);
  b.I32(0);
  b.I32(frame_w - 1);
  b.I32(frame_h - 1);
  b.U32(0x464D4520u);  // " EMF"
  b.U32(0x00010000u);  // version
  const std::size_t bytes_at = b.Size();
  b.U32(0);
  const std::size_t records_at = b.Size();
  b.U32(0);
  b.U16(2);  // handles: the reserved one and the pen
  b.U16(0);
  b.U32(0);  // description
  b.U32(0);
  b.U32(0);        // palette entries
  b.I32(o.width);  // reference device in pixels and millimetres (96 dpi)
  b.I32(o.height);
  b.I32(std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(o.width * 25.4 / 96))));
  b.I32(std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(o.height * 25.4 / 96))));

  record(38, 28);  // CREATEPEN 1: solid, width, black
  b.U32(1);
  b.U32(0);
  b.I32(PenWidth(o));
  b.I32(0);
  b.U32(0x00000000u);
  record(37, 12);  // SELECTOBJECT 1
  b.U32(1);
  for (const std::vector<Point16>& line : Polylines(sig, o, 1000000)) {
    std::int16_t l = line[0].x, t = line[0].y, r = l, btm = t;
    for (const Point16& p : line) {
      l = std::min(l, p.x);
      t = std::min(t, p.y);
      r = std::max(r, p.x);
      btm = std::max(btm, p.y);
    }
    record(87, static_cast<std::uint32_t>(28 + 4 * line.size()));  // POLYLINE16
    b.I32(l);
    b.I32(t);
    b.I32(r);
    b.I32(btm);
    b.U32(static_cast<std::uint32_t>(line.size()));
    for (const Point16& p : line) {
      b.I16(p.x);
      b.I16(p.y);
    }
  }
  record(37, 12);  // SELECTOBJECT the stock black pen, so the pen is free to delete
  b.U32(0x80000007u);
  record(40, 12);  // DELETEOBJECT 1
  b.U32(1);
  record(14, 20);  // EOF
  b.U32(0);
  b.U32(16);
  b.U32(20);
  b.PatchU32(bytes_at, static_cast<std::uint32_t>(b.Size()));
  b.PatchU32(records_at, records);
  return std::move(b.data);
}

}  // namespace plumeta::ink
