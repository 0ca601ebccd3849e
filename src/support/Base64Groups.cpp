#include "support/Base64Groups.h"

#include <array>
#include <cstring>

// The vector loops use the processor's own instructions, built for the processor level they need
// and chosen at run time. On Windows they are built but never chosen: the compiler there does not
// keep the stack aligned for spilled vector registers, so the plain loop runs.
#if defined(__x86_64__) && defined(__GNUC__)
#define PLUMETA_BASE64_VECTORS 1
#include <immintrin.h>
#else
#define PLUMETA_BASE64_VECTORS 0
#endif

namespace plumeta::base64 {
namespace {

// The two characters of each 12-bit value.
struct Pair {
  char16_t c[2];
};

constexpr std::array<Pair, 4096> MakePairs() {
  std::array<Pair, 4096> pairs{};
  for (std::size_t v = 0; v < pairs.size(); ++v) {
    pairs[v].c[0] = static_cast<char16_t>(kAlphabet[v >> 6]);
    pairs[v].c[1] = static_cast<char16_t>(kAlphabet[v & 63]);
  }
  return pairs;
}

constexpr std::array<Pair, 4096> kPairs = MakePairs();

void PutPair(char16_t* out, std::uint32_t twelve_bits) {
  std::memcpy(out, kPairs[twelve_bits].c, sizeof(Pair));
}

void EncodePlain(const std::uint8_t* in, std::size_t groups, char16_t* out) {
  std::size_t g = 0;
  // Two groups from one 8-byte read, while 8 bytes are there.
  for (; groups - g >= 3; g += 2, in += 6, out += 8) {
    const std::uint64_t v = std::uint64_t{in[0]} << 56 | std::uint64_t{in[1]} << 48 |
                            std::uint64_t{in[2]} << 40 | std::uint64_t{in[3]} << 32 |
                            std::uint64_t{in[4]} << 24 | std::uint64_t{in[5]} << 16 |
                            std::uint64_t{in[6]} << 8 | std::uint64_t{in[7]};
    PutPair(out, static_cast<std::uint32_t>(v >> 52));
    PutPair(out + 2, static_cast<std::uint32_t>(v >> 40) & 4095);
    PutPair(out + 4, static_cast<std::uint32_t>(v >> 28) & 4095);
    PutPair(out + 6, static_cast<std::uint32_t>(v >> 16) & 4095);
  }
  for (; g < groups; ++g, in += 3, out += 4) {
    const std::uint32_t v = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
    PutPair(out, v >> 12);
    PutPair(out + 2, v & 4095);
  }
}

#if PLUMETA_BASE64_VECTORS

// Eight groups (24 bytes) a round, read as bytes 0-15 and 12-27, so 28 bytes must be there.
// Returns the number of groups written.
__attribute__((target("avx2"))) std::size_t Encode256(const std::uint8_t* in, std::size_t groups,
                                                      char16_t* out) {
  // Each 32-bit lane gets its group's bytes as b1 b0 b2 b1.
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3,
                                          5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // What each range of 6-bit values adds to become its character, picked by a reduced index:
  // 0 for 26-51 (a-z), 1-10 for 52-61 (0-9), 11 "+", 12 "/", 13 for 0-25 (A-Z).
  const __m256i offsets = _mm256_setr_epi8(
      'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
      '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
      '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  std::size_t g = 0;
  for (; groups - g >= 10; g += 8, in += 24, out += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12));
    const __m256i bytes =
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread);
    // The four 6-bit values of each lane into its four bytes.
    const __m256i first_third = _mm256_mulhi_epu16(_mm256_and_si256(bytes, _mm256_set1_epi32(0x0fc0fc00)),
                                                   _mm256_set1_epi32(0x04000040));
    const __m256i second_fourth = _mm256_mullo_epi16(_mm256_and_si256(bytes, _mm256_set1_epi32(0x003f03f0)),
                                                     _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(first_third, second_fourth);
    __m256i reduced = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
    reduced = _mm256_or_si256(reduced, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    const __m256i chars = _mm256_add_epi8(_mm256_shuffle_epi8(offsets, reduced), values);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(chars)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                        _mm256_cvtepu8_epi16(_mm256_extracti128_si256(chars, 1)));
  }
  return g;
}

// Sixteen groups (48 bytes) a round, read with a mask of exactly those bytes. Returns the
// number of groups written.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t Encode512(const std::uint8_t* in,
                                                                             std::size_t groups,
                                                                             char16_t* out) {
  // Each 32-bit lane gets its group's bytes as b1 b0 b2 b1.
  const __m512i spread =
      _mm512_set_epi8(46, 47, 45, 46, 43, 44, 42, 43, 40, 41, 39, 40, 37, 38, 36, 37, 34, 35, 33, 34, 31, 32,
                      30, 31, 28, 29, 27, 28, 25, 26, 24, 25, 22, 23, 21, 22, 19, 20, 18, 19, 16, 17, 15, 16,
                      13, 14, 12, 13, 10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
  // Bit offsets of the four 6-bit values in each lane (two lanes to a 64-bit word).
  const __m512i shifts = _mm512_set1_epi64(0x3036242a1016040a);
  const __m512i alphabet = _mm512_loadu_si512(kAlphabet.data());
  const __mmask64 group_bytes = 0x0000FFFFFFFFFFFF;
  // Zero-masked forms throughout with every lane selected: the same instructions, but g++ 12
  // warns of the undefined pass-through values of the plain forms.
  const __mmask64 all = ~__mmask64{0};
  std::size_t g = 0;
  for (; groups - g >= 16; g += 16, in += 48, out += 64) {
    const __m512i bytes =
        _mm512_maskz_permutexvar_epi8(all, spread, _mm512_maskz_loadu_epi8(group_bytes, in));
    // The character of the low 6 bits of each byte.
    const __m512i chars =
        _mm512_maskz_permutexvar_epi8(all, _mm512_maskz_multishift_epi64_epi8(all, shifts, bytes), alphabet);
    _mm512_storeu_si512(out, _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, chars, 0)));
    _mm512_storeu_si512(out + 32, _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, chars, 1)));
  }
  return g;
}

#endif

GroupEncoder Detect() {
#if PLUMETA_BASE64_VECTORS && !defined(_WIN32)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    return GroupEncoder::kVector512;
  if (__builtin_cpu_supports("avx2")) return GroupEncoder::kVector256;
#endif
  return GroupEncoder::kPlain;
}

}  // namespace

GroupEncoder FastestGroupEncoder() {
  static const GroupEncoder fastest = Detect();
  return fastest;
}

bool CanRun(GroupEncoder encoder) {
  return static_cast<int>(encoder) <= static_cast<int>(FastestGroupEncoder());
}

void EncodeGroups(const std::uint8_t* in, std::size_t groups, char16_t* out, GroupEncoder encoder) {
  std::size_t done = 0;
#if PLUMETA_BASE64_VECTORS
  if (encoder != GroupEncoder::kPlain && CanRun(encoder)) {
    if (encoder == GroupEncoder::kVector512) done = Encode512(in, groups, out);
    done += Encode256(in + 3 * done, groups - done, out + 4 * done);
  }
#else
  (void)encoder;
#endif
  EncodePlain(in + 3 * done, groups - done, out + 4 * done);
}

}  // namespace plumeta::base64
