/*
 * Converts between bytes and standard base64 text, and between text and one byte per UTF-16 code
 * unit. Each public routine runs its statements as numbered Procedure steps, so a failing step is
 * reported and the next one still runs. Encoding passes whole 3-byte groups to
 * base64::EncodeGroups in buffered batches, then writes the one or two leftover bytes itself with
 * "=" padding. Decoding first tries a tight loop that either decodes the whole text or gives up,
 * and only then walks the text group by group to report each fault.
 */
#include "support/Base64Funcs.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Procedure.h"
#include "support/Base64Groups.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

namespace {

constexpr StringView kLengthError = u"Length of Base64 encoded input string is not a multiple of 4.";
constexpr StringView kIllegalCharacter = u"Illegal character in Base64 encoded data.";
// Being above 63, this value makes the checks `values < 64` and `w > 63` catch any character
// outside the alphabet.
constexpr std::uint8_t kNotInAlphabet = 255;
constexpr std::uint8_t kPad = 61;  // "="
// The groups the encoder writes at a time (64 rounds of the widest vector loop).
constexpr std::size_t kBufferedGroups = 1024;

struct Maps {
  // The 6-bit value of each character code below 128; 255 outside the alphabet.
  std::uint8_t decode[128];
};

// Every entry is filled with kNotInAlphabet first, then the 64 alphabet characters get their
// positions, so "A" maps to 0, "a" to 26 and "/" to 63.
Maps BuildMaps() {
  Maps maps{};
  for (auto& d : maps.decode) d = kNotInAlphabet;
  for (std::uint8_t i = 0; i < 64; ++i) maps.decode[static_cast<std::uint8_t>(base64::kAlphabet[i])] = i;
  return maps;
}

// The maps are built on first use (thread-safe) and only read afterwards.
const Maps& TheMaps() {
  static const Maps maps = BuildMaps();
  return maps;
}

// Init sets this after the maps are built; the release store pairs with the acquire load in
// MapsReady.
std::atomic<bool> g_MapsReady{false};

[[noreturn]] void RaiseOwn(StringView description) {
  throw AutomationError(err::kObjectDefinedBase, String(description));
}

// Decodes text made only of alphabet characters (no padding left, length not
// 1 modulo 4) straight into `out`; returns false at the first sign of any
// other character, and `out` is then to be thrown away.
bool DecodeValidText(const char16_t* s, std::size_t n, std::uint8_t* out) {
  const std::uint8_t* map = TheMaps().decode;
  // `units` collects the OR of every code unit and `values` the OR of every mapped value, so one
  // test at the end catches any unit of 128 or more and any character outside the alphabet.
  std::uint32_t units = 0;
  std::uint32_t values = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4, out += 3) {
    const std::uint32_t c0 = s[i], c1 = s[i + 1], c2 = s[i + 2], c3 = s[i + 3];
    units |= c0 | c1 | c2 | c3;
    // Masking with 127 keeps the table index in range; a masked unit may then map to a legal
    // value, but `units` still rejects it.
    const std::uint32_t w0 = map[c0 & 127], w1 = map[c1 & 127], w2 = map[c2 & 127], w3 = map[c3 & 127];
    values |= w0 | w1 | w2 | w3;
    const std::uint32_t v = (w0 << 18) | (w1 << 12) | (w2 << 6) | w3;
    out[0] = static_cast<std::uint8_t>(v >> 16);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v);
  }
  // The remainder is 0, 2 or 3: three characters give two bytes, and two give one byte, with the
  // missing third character read as "A" (value 0).
  const std::size_t rest = n - i;
  if (rest >= 2) {
    const std::uint32_t c0 = s[i], c1 = s[i + 1], c2 = rest == 3 ? s[i + 2] : u'A';
    units |= c0 | c1 | c2;
    const std::uint32_t w0 = map[c0 & 127], w1 = map[c1 & 127], w2 = map[c2 & 127];
    values |= w0 | w1 | w2;
    out[0] = static_cast<std::uint8_t>((w0 << 2) | (w1 >> 4));
    if (rest == 3) out[1] = static_cast<std::uint8_t>(((w1 & 15) << 4) | (w2 >> 2));
  }
  return units < 128 && values < 64;
}

// Base64Decode passes fast as true and DecodeStepByStep passes false; either way the result has m
// elements from index 0.
ByteArray Decode(GlobalVars& globals, StringView i_Text, bool fast) {
  Procedure p = Begin(globals, modules::kBase64Funcs, u"Base64Decode");
  p.Step(10, [&] {
    if (!Base64Funcs::MapsReady()) Base64Funcs::Init(globals);
  });

  // A trailing "=" stands as 61 in the codes; no other character maps to it.
  const std::int64_t length = static_cast<std::int64_t>(i_Text.size());
  p.Step(40, [&] {
    if (length % 4 != 0) RaiseOwn(kLengthError);
  });
  std::int64_t n = length;
  while (n > 0 && i_Text[static_cast<std::size_t>(n - 1)] == kPad) --n;
  // For "TWE=", the length is 4, n is 3 after stripping, and m = 9 / 4 = 2 bytes.
  const std::int64_t m = (3 * n) / 4;

  // A lone trailing character (n equal to 1 modulo 4) is not handled by the fast loop. When the
  // buffer cannot be made or the loop meets a bad character, its bytes are dropped and the text is
  // decoded again below, with each fault reported.
  if (fast && n % 4 != 1) {
    std::vector<std::uint8_t> bytes;
    bool made = p.Step(110, [&] { bytes.resize(static_cast<std::size_t>(m)); });
    if (made && DecodeValidText(i_Text.data(), static_cast<std::size_t>(n), bytes.data())) {
      return ByteArray(std::move(bytes));
    }
  }

  // Statement by statement: every failing step is reported and skipped, and
  // the values it would have set keep those of the previous group.
  ByteArray codes;
  // A code unit of 256 or more becomes "?", which is outside the alphabet and is reported at
  // statement 260.
  p.Step(20, [&] { codes = ConvertStringToBytes(globals, i_Text); });
  ByteArray out;
  p.Step(110, [&] {
    out = m > 0 ? ByteArray(std::vector<std::uint8_t>(static_cast<std::size_t>(m)))
                : ByteArray::WithBounds(0, -1);
  });
  const auto& map = TheMaps().decode;
  // A code above 127 would index past the table, so it raises error 9 instead.
  auto lookup = [&](std::uint8_t c) -> std::uint8_t {
    if (c > 127) Raise(err::kSubscriptOutOfRange);
    return map[c];
  };
  std::int64_t i = 0;
  std::int64_t j = 0;
  std::uint8_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  std::uint8_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;
  std::uint8_t o0 = 0, o1 = 0, o2 = 0;
  // When the stripped text ends with two or three characters, the missing ones are read as "A",
  // which adds only zero bits.
  while (p.Test(140, [&] { return i < n; })) {
    p.Step(150, [&] { c0 = codes.At(i); });
    p.Step(150, [&] { ++i; });
    p.Step(160, [&] { c1 = codes.At(i); });
    p.Step(160, [&] { ++i; });
    p.Step(170, [&] {
      if (i < n) {
        c2 = codes.At(i);
        ++i;
      } else {
        c2 = 'A';
      }
    });
    p.Step(180, [&] {
      if (i < n) {
        c3 = codes.At(i);
        ++i;
      } else {
        c3 = 'A';
      }
    });
    if (p.Test(190, [&] { return c0 > 127 || c1 > 127 || c2 > 127 || c3 > 127; })) {
      p.Step(200, [&] { RaiseOwn(kIllegalCharacter); });
    }
    p.Step(220, [&] { w0 = lookup(c0); });
    p.Step(230, [&] { w1 = lookup(c1); });
    p.Step(240, [&] { w2 = lookup(c2); });
    p.Step(250, [&] { w3 = lookup(c3); });
    p.Step(260, [&] {
      if (w0 > 63 || w1 > 63 || w2 > 63 || w3 > 63) RaiseOwn(kIllegalCharacter);
    });
    // Once an illegal character has been reported at 260, w0 can be 255, so w0 * 4 can pass 255;
    // that overflow is reported, and o0 keeps its value from the previous group.
    p.Step(270, [&] {
      const int v = (w0 * 4) | (w1 / 16);
      if (v > 255) Raise(err::kOverflow);
      o0 = static_cast<std::uint8_t>(v);
    });
    p.Step(280, [&] { o1 = static_cast<std::uint8_t>(((w1 & 15) * 16) | (w2 / 4)); });
    p.Step(290, [&] { o2 = static_cast<std::uint8_t>(((w2 * 64) & 255) | w3); });
    // The first byte of a group is always written, the others only while j < m. With n = 3 and m =
    // 2, the single group writes o0 and o1 and drops o2.
    p.Step(300, [&] { out.At(j) = o0; });
    p.Step(300, [&] { ++j; });
    if (p.Test(310, [&] { return j < m; })) {
      p.Step(310, [&] { out.At(j) = o1; });
      p.Step(310, [&] { ++j; });
    }
    if (p.Test(320, [&] { return j < m; })) {
      p.Step(320, [&] { out.At(j) = o2; });
      p.Step(320, [&] { ++j; });
    }
  }
  return out;
}

}  // namespace

namespace Base64Funcs {

// The maps are built through TheMaps before the flag is set, so a thread that sees MapsReady
// return true also sees the filled maps.
void Init(GlobalVars& globals) {
  Procedure p = Begin(globals, modules::kBase64Funcs, u"Init");
  p.Step(10, [] {
    TheMaps();
    g_MapsReady.store(true, std::memory_order_release);
  });
}

bool MapsReady() { return g_MapsReady.load(std::memory_order_acquire); }

ByteArray DecodeStepByStep(GlobalVars& globals, StringView i_Text) { return Decode(globals, i_Text, false); }

}  // namespace Base64Funcs

Variant Base64Encode(GlobalVars& globals, const ByteArray& i_Bytes) {
  Procedure p = Begin(globals, modules::kBase64Funcs, u"Base64Encode");
  Variant result;
  p.Step(10, [&] {
    const std::int64_t count = static_cast<std::int64_t>(i_Bytes.UBound()) - i_Bytes.LBound() + 1;
    result = Base64Encode2(globals, i_Bytes, static_cast<std::int32_t>(count));
  });
  return result;
}

String Base64Encode2(GlobalVars& globals, const ByteArray& i_Bytes, std::int32_t i_Count) {
  Procedure p = Begin(globals, modules::kBase64Funcs, u"Base64Encode2");
  p.Step(10, [&] {
    if (!Base64Funcs::MapsReady()) Base64Funcs::Init(globals);
  });
  // A zero count returns the empty text before the length and bounds checks run.
  if (i_Count == 0) return String();
  const std::int64_t n = i_Count;
  // Each started group takes four characters: 5 bytes give ((5 + 2) / 3) * 4 = 8.
  const std::int64_t length = ((n + 2) / 3) * 4;
  if (!p.Step(30, [&] {
        if (length > std::numeric_limits<std::int32_t>::max()) Raise(err::kOverflow);
      })) {
    return String();
  }
  String out;
  if (!p.Step(40, [&] {
        // Checking n against the array's size first keeps both the group encoder and the tail
        // below inside the array.
        if (n < 0 || static_cast<std::uint64_t>(n) > i_Bytes.size()) Raise(err::kSubscriptOutOfRange);
        out.reserve(static_cast<std::size_t>(length));
      })) {
    return String();
  }
  // The whole groups pass through a buffer that stays in the processor's cache, so that the
  // text itself is written once.
  const std::uint8_t* in = i_Bytes.data();
  const auto groups = static_cast<std::size_t>(n / 3);
  char16_t buffer[4 * kBufferedGroups];
  // 2500 groups are encoded in batches of 1024, 1024 and 452, each appended from the stack buffer.
  for (std::size_t g = 0; g < groups; g += kBufferedGroups) {
    const std::size_t count = std::min(kBufferedGroups, groups - g);
    base64::EncodeGroups(in + 3 * g, count, buffer);
    out.append(buffer, 4 * count);
  }
  const std::int64_t k = 3 * static_cast<std::int64_t>(groups);
  // With 5 bytes, k is 3 and the tail is three characters plus "="; with 4 bytes, b1 is 0 and the
  // tail ends in "==".
  if (k < n) {
    const auto map = [](std::uint32_t v) { return static_cast<char16_t>(base64::kAlphabet[v]); };
    const std::uint32_t b0 = in[k];
    const std::uint32_t b1 = k + 1 < n ? in[k + 1] : 0;
    const char16_t last[4] = {map(b0 >> 2), map(((b0 & 3) << 4) | (b1 >> 4)),
                              k + 1 < n ? map((b1 & 15) << 2) : u'=', u'='};
    out.append(last, 4);
  }
  return out;
}

ByteArray Base64Decode(GlobalVars& globals, StringView i_Text) { return Decode(globals, i_Text, true); }

ByteArray ConvertStringToBytes(GlobalVars& globals, StringView i_Text) {
  Procedure p = Begin(globals, modules::kBase64Funcs, u"ConvertStringToBytes");
  ByteArray result;
  p.Step(10, [&] {
    std::vector<std::uint8_t> bytes(i_Text.size());
    for (std::size_t k = 0; k < i_Text.size(); ++k) {
      const char16_t c = i_Text[k];
      bytes[k] = c < 256 ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'};
    }
    result = ByteArray(std::move(bytes));
  });
  return result;
}

String ConvertBytesToString(GlobalVars& globals, const ByteArray& i_Bytes) {
  Procedure p = Begin(globals, modules::kBase64Funcs, u"ConvertBytesToString");
  String result;
  // Each byte becomes the code unit of the same value, so ConvertStringToBytes gives the bytes
  // back for text whose units are all below 256.
  p.Step(10, [&] { result.assign(i_Bytes.Bytes().begin(), i_Bytes.Bytes().end()); });
  return result;
}

}  // namespace plumeta
