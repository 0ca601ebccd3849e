#include "ink/PenDataText.h"

#include <array>
#include <charconv>
#include <iterator>
#include <limits>

#include "ink/InkError.h"

namespace plumeta::ink {
namespace {

// Text layout:
//   "PZ1;" width ";" height ";" mode ";" strokes (";" count ":" points)*
// mode 0: points are "x,y,t" joined by "/";
// mode 1: points are deltas from the previous point (the first from 0,0,0), three numbers per
//         point, each zig-zagged and written in base 32 with the least significant digit first:
//         continuation digits from kMoreDigits, the last digit from kLastDigits.
constexpr std::string_view kMagic = "PZ";
constexpr std::int32_t kVersion = 1;
constexpr std::string_view kLastDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr std::string_view kMoreDigits = "WXYZabcdefghijklmnopqrstuvwxyz@_";
constexpr int kMaxDeltaDigits = 7;  // 35 bits: any difference of two values within the limits

std::uint64_t ZigZag(std::int64_t v) {
  return v < 0 ? (static_cast<std::uint64_t>(-(v + 1)) << 1) | 1u : static_cast<std::uint64_t>(v) << 1;
}
std::int64_t UnZigZag(std::uint64_t u) {
  return (u & 1u) ? -static_cast<std::int64_t>(u >> 1) - 1 : static_cast<std::int64_t>(u >> 1);
}

// The value of each character in the compact form: 0-31 for a last digit, 32 + value for a
// continuation digit, kNotADigit for any other character.
constexpr std::uint8_t kNotADigit = 255;
constexpr std::array<std::uint8_t, 256> MakeDigitValues() {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNotADigit);
  for (std::uint8_t v = 0; v < 32; ++v) {
    values[static_cast<unsigned char>(kLastDigits[v])] = v;
    values[static_cast<unsigned char>(kMoreDigits[v])] = static_cast<std::uint8_t>(32 + v);
  }
  return values;
}
constexpr std::array<std::uint8_t, 256> kDigitValues = MakeDigitValues();

// The longest decimal numbers written: 32-bit and 64-bit, each with its sign.
constexpr std::size_t kMaxNumber32Chars = 11;
constexpr std::size_t kMaxNumber64Chars = 20;
// The room one point takes at most: "/" and three numbers with their two commas in the plain
// form, three numbers of kMaxDeltaDigits in the compact form.
constexpr std::size_t kMaxPointChars = 3 + 3 * kMaxNumber32Chars;
static_assert(3 * kMaxDeltaDigits <= kMaxPointChars);

// Gathers the text in a buffer on the stack and appends it to the string a block at a time.
class TextSink {
 public:
  explicit TextSink(std::string& out) : out_(out) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // Returns where the next characters go, with room for at least `n` of them.
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(std::end(buffer_) - end_) < n) Flush();
    return end_;
  }
  // Takes the characters written from Room() up to `end`.
  void Took(char* end) { end_ = end; }
  void Flush() {
    out_.append(buffer_, end_);
    end_ = buffer_;
  }

  void Char(char c) {
    char* at = Room(1);
    *at = c;
    end_ = at + 1;
  }
  void Number(std::int64_t v) {
    char* at = Room(kMaxNumber64Chars);
    end_ = std::to_chars(at, at + kMaxNumber64Chars, v).ptr;
  }

 private:
  std::string& out_;
  char buffer_[4096];
  char* end_ = buffer_;
};

char* PutNumber(char* at, std::int32_t v) { return std::to_chars(at, at + kMaxNumber32Chars, v).ptr; }

char* PutDelta(char* at, std::int64_t v) {
  std::uint64_t u = ZigZag(v);
  while (u >= 32) {
    *at++ = kMoreDigits[u & 31u];
    u >>= 5;
  }
  *at++ = kLastDigits[u];
  return at;
}

void CheckPoint(const InkPoint& p) {
  if (p.x < -kMaxCoordinate || p.x > kMaxCoordinate || p.y < -kMaxCoordinate || p.y > kMaxCoordinate)
    throw InkError("pen data: a point lies outside the coordinate limit");
  if (p.t_ms < 0) throw InkError("pen data: a point has a negative time");
}

// A strict, bounded reader over the text; every failure names the offset.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  [[noreturn]] void Fail(const char* what) const {
    throw InkError(std::string("pen data: ") + what + " at offset " + std::to_string(pos_));
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Remaining() const { return text_.size() - pos_; }
  std::size_t Pos() const { return pos_; }

  void Expect(char c, const char* what) {
    if (AtEnd() || text_[pos_] != c) Fail(what);
    ++pos_;
  }
  bool Accept(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // An optional '-' and 1 to 10 decimal digits, within [lo, hi].
  std::int64_t Number(std::int64_t lo, std::int64_t hi, const char* what) {
    const std::size_t start = pos_;
    bool negative = Accept('-');
    std::int64_t v = 0;
    int digits = 0;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      if (++digits > 10) Fail(what);
      v = v * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (digits == 0) {
      pos_ = start;
      Fail(what);
    }
    if (negative) v = -v;
    if (v < lo || v > hi) {
      pos_ = start;
      Fail(what);
    }
    return v;
  }

  std::int64_t Delta() {
    std::uint64_t u = 0;
    for (int i = 0; i < kMaxDeltaDigits; ++i) {
      if (AtEnd()) Fail("truncated compact point");
      const std::uint8_t digit = kDigitValues[static_cast<unsigned char>(text_[pos_++])];
      if (digit == kNotADigit) {
        --pos_;
        Fail("bad character in compact point");
      }
      if (digit >= 32) {
        u |= static_cast<std::uint64_t>(digit - 32) << (5 * i);
        continue;
      }
      return UnZigZag(u | static_cast<std::uint64_t>(digit) << (5 * i));
    }
    Fail("compact number too long");
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

InkPoint MakePoint(Reader& r, std::int64_t x, std::int64_t y, std::int64_t t) {
  if (x < -kMaxCoordinate || x > kMaxCoordinate || y < -kMaxCoordinate || y > kMaxCoordinate)
    r.Fail("point outside the coordinate limit");
  if (t < 0 || t > std::numeric_limits<std::int32_t>::max()) r.Fail("point time out of range");
  return InkPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(t)};
}

}  // namespace

std::string EncodePenData(const Signature& sig, std::int32_t compression_mode) {
  if (sig.logical_width < 0 || sig.logical_width > kMaxLogicalSize || sig.logical_height < 0 ||
      sig.logical_height > kMaxLogicalSize)
    throw InkError("pen data: the logical size is outside the limit");
  if (sig.strokes.size() > static_cast<std::size_t>(kMaxStrokes))
    throw InkError("pen data: too many strokes");
  std::size_t total = 0;
  for (const Stroke& s : sig.strokes) total += s.points.size();
  if (total > static_cast<std::size_t>(kMaxPoints)) throw InkError("pen data: too many points");

  const bool compact = compression_mode != 0;
  std::string out;
  out.reserve(16 + total * (compact ? 6 : 16));
  TextSink sink(out);
  for (char c : kMagic) sink.Char(c);
  sink.Number(kVersion);
  sink.Char(';');
  sink.Number(sig.logical_width);
  sink.Char(';');
  sink.Number(sig.logical_height);
  sink.Char(';');
  sink.Char(compact ? '1' : '0');
  sink.Char(';');
  sink.Number(static_cast<std::int64_t>(sig.strokes.size()));
  InkPoint prev;
  for (const Stroke& s : sig.strokes) {
    sink.Char(';');
    sink.Number(static_cast<std::int64_t>(s.points.size()));
    sink.Char(':');
    bool first = true;
    for (const InkPoint& p : s.points) {
      CheckPoint(p);
      char* at = sink.Room(kMaxPointChars);
      if (compact) {
        at = PutDelta(at, std::int64_t{p.x} - prev.x);
        at = PutDelta(at, std::int64_t{p.y} - prev.y);
        at = PutDelta(at, std::int64_t{p.t_ms} - prev.t_ms);
        prev = p;
      } else {
        if (!first) *at++ = '/';
        at = PutNumber(at, p.x);
        *at++ = ',';
        at = PutNumber(at, p.y);
        *at++ = ',';
        at = PutNumber(at, p.t_ms);
      }
      sink.Took(at);
      first = false;
    }
  }
  sink.Flush();
  return out;
}

Signature DecodePenData(std::string_view text) {
  Signature sig;
  if (text.empty()) return sig;
  Reader r(text);
  if (text.substr(0, 5) == "PZE1:")
    throw InkError(
        "pen data: the text is encrypted (\"PZE1:\"); it opens only with its key under encryption mode 2");
  if (text.substr(0, kMagic.size()) != kMagic) r.Fail("not a pen-data text (no \"PZ\" header)");
  r.Expect('P', "header");
  r.Expect('Z', "header");
  const std::int64_t version = r.Number(0, 999999, "bad version");
  if (version != kVersion) {
    throw InkError("pen data: version " + std::to_string(version) + " is not supported");
  }
  r.Expect(';', "expected ';'");
  sig.logical_width = static_cast<std::int32_t>(r.Number(0, kMaxLogicalSize, "bad logical width"));
  r.Expect(';', "expected ';'");
  sig.logical_height = static_cast<std::int32_t>(r.Number(0, kMaxLogicalSize, "bad logical height"));
  r.Expect(';', "expected ';'");
  const bool compact = r.Number(0, 1, "bad compression mode") == 1;
  r.Expect(';', "expected ';'");
  const std::int64_t stroke_count = r.Number(0, kMaxStrokes, "bad stroke count");
  // Each stroke takes at least three characters ";0:", so the text bounds what is reserved.
  if (static_cast<std::size_t>(stroke_count) > r.Remaining() / 3) r.Fail("stroke count exceeds the text");
  sig.strokes.reserve(static_cast<std::size_t>(stroke_count));

  std::int64_t total = 0;
  std::int64_t px = 0, py = 0, pt = 0;
  for (std::int64_t s = 0; s < stroke_count; ++s) {
    r.Expect(';', "expected ';' before a stroke");
    const std::int64_t n = r.Number(0, kMaxPoints, "bad point count");
    if (total + n > kMaxPoints) r.Fail("too many points");
    // A point takes at least three characters in either form.
    if (static_cast<std::size_t>(n) > r.Remaining() / 3) r.Fail("point count exceeds the text");
    total += n;
    r.Expect(':', "expected ':' after the point count");
    Stroke stroke;
    stroke.points.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      if (compact) {
        px += r.Delta();
        py += r.Delta();
        pt += r.Delta();
        stroke.points.push_back(MakePoint(r, px, py, pt));
      } else {
        if (i > 0) r.Expect('/', "expected '/' between points");
        const std::int64_t x = r.Number(-kMaxCoordinate, kMaxCoordinate, "bad x");
        r.Expect(',', "expected ','");
        const std::int64_t y = r.Number(-kMaxCoordinate, kMaxCoordinate, "bad y");
        r.Expect(',', "expected ','");
        const std::int64_t t = r.Number(0, std::numeric_limits<std::int32_t>::max(), "bad time");
        stroke.points.push_back(MakePoint(r, x, y, t));
      }
    }
    sig.strokes.push_back(std::move(stroke));
  }
  if (!r.AtEnd()) r.Fail("unexpected text after the last stroke");
  return sig;
}

}  // namespace plumeta::ink
