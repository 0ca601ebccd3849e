// The libsodium calls the ink makes, with fixed inputs, against the bytes that
// Debian's Linux library gives. The same program runs natively (Debian's
// libsodium) and under Wine (the static library the mingw build compiles from
// Debian's source package), so both builds give these bytes.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the characters' raw bytes, without a terminating zero.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// first, first + 1, ... (wrapping at 256), count bytes.
Bytes Counting(std::size_t count, unsigned first = 0) {
  Bytes bytes(count);
  // The cast wraps modulo 256: Counting(3, 0xFE) gives fe ff 00.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(first + i);
  return bytes;
}

// Writes two lowercase digits per byte, high nibble first, so 0x3e becomes "3e".
std::string Hex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[data[i] >> 4];
    hex += kDigits[data[i] & 15];
  }
  return hex;
}

// The bytes in hex, or for more than 48 bytes their length and BLAKE2b-256.
std::string Fingerprint(const Bytes& bytes) {
  // Results up to 48 bytes stay readable inline. A 1016-byte box instead becomes "1016 bytes,
  // blake2b " followed by 64 hex digits.
  if (bytes.size() <= 48) return Hex(bytes.data(), bytes.size());
  unsigned char digest[32];
  // The digest is an unkeyed 32-byte crypto_generichash, the same call the hash test checks, and
  // its return value is not looked at.
  crypto_generichash(digest, sizeof digest, bytes.data(), bytes.size(), nullptr, 0);
  return std::to_string(bytes.size()) + " bytes, blake2b " + Hex(digest, sizeof digest);
}

// A pen-data text as the ink seals it and a longer one (several blocks of every primitive).
const std::string kPenData = "PZ1;2000;1000;1;2;3:0,0,0/1,1,10/2,2,20;2:5,5,100/6,7,110";
// 100 copies of ten digits give exactly 1000 bytes.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "0123456789";
  return text;
}

// sodium_init runs once, before any test of the suite. Each test relies on it, and the init test
// below relies on it having already run.
class Sodium : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }
};

// sodium_init returns 0 when it initializes and 1 when the library is already initialized, as
// SetUpTestSuite has done.
TEST_F(Sodium, InitStartsOnceAndAgainSaysSo) { EXPECT_EQ(sodium_init(), 1); }

// An empty key means an unkeyed hash. size is the number of output bytes requested.
struct HashCase {
  const char* name;
  Bytes input;
  Bytes key;
  std::size_t size;
  const char* expected;
};

TEST_F(Sodium, GenericHashGivesTheLinuxLibrarysBytes) {
  // The output length is a parameter of the hash, not a truncation: the empty input gives
  // e4a6a057... at 8 bytes but 0e5751c0... at 32.
  const HashCase cases[] = {
      {"empty, key size", {}, {}, 32, "0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8"},
      {"abc, key size",
       BytesOf("abc"),
       {},
       32,
       "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319"},
      {"key text in UTF-8",
       BytesOf("Pad key \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac"),
       {},
       32,
       "05087f4355874771e83c8f8f252215dd97de0ce28da89eec8ebf84c7154fd468"},
      {"1000 bytes, key size",
       BytesOf(LongText()),
       {},
       32,
       "61805b86fdf1552b44cc1d1f4a200962c582fd3195ebda981b1b7f4837606bcf"},
      {"empty, short key size", {}, {}, 8, "e4a6a0577479b2b4"},
      {"pen data, short key size", BytesOf(kPenData), {}, 8, "954faf41ab70adb4"},
      {"1000 bytes, short key size", BytesOf(LongText()), {}, 8, "d470ef274c1555a2"},
      {"abc, 32-byte key", BytesOf("abc"), Counting(32), 32,
       "d63a32d3e44738d7907f964316c241adaba0abfeabc32349677578a15a203f7f"},
      {"1000 bytes, 32-byte key, 64 bytes out", BytesOf(LongText()), Counting(32), 64,
       "64 bytes, blake2b 48102326211126564b05404dac88a7e5a678061c21958dbc84098bbb646a5d5c"},
      {"pen data, 16-byte key, 16 bytes out", BytesOf(kPenData), Counting(16, 0x80), 16,
       "f3c24958201b4d47044e544f6480a8b0"},
  };
  for (const HashCase& c : cases) {
    Bytes out(c.size);
    // An empty key is passed as a null pointer with length 0, which asks for an unkeyed hash.
    ASSERT_EQ(crypto_generichash(out.data(), out.size(), c.input.data(), c.input.size(),
                                 c.key.empty() ? nullptr : c.key.data(), c.key.size()),
              0)
        << c.name;
    // The 64-byte case is compared through Fingerprint's length-and-digest form, since it exceeds
    // 48 bytes.
    EXPECT_EQ(Fingerprint(out), c.expected) << c.name;
  }
}

// plain is sealed with associated as authenticated but unencrypted data; expected is the
// Fingerprint of the sealed box.
struct BoxCase {
  const char* name;
  Bytes plain;
  Bytes associated;
  const char* expected;
};

TEST_F(Sodium, AeadSealsToTheLinuxLibrarysBytesAndOpensThem) {
  // The key and nonce are fixed, so each box is the same on every run and comparable with stored
  // bytes. They are 32 and 24 bytes, the sizes XChaCha20-Poly1305 takes.
  const Bytes key = Counting(32, 0x80);
  const Bytes nonce = Counting(24, 0x40);
  const Bytes file_header = {'P', 'Z', 'S', 'I', 'G', 1};
  const BoxCase cases[] = {
      {"empty plain text", {}, BytesOf("PZE1"), "38a6642e03f32771b2a1aff996d8ea54"},
      {"sealed pen data", BytesOf(kPenData), BytesOf("PZE1"),
       "73 bytes, blake2b 1e2f8ba68dddcaa791864e4ea331eba493fdd2cad68be21b43caf35bff6de716"},
      {"one block, no associated data",
       Counting(64),
       {},
       "80 bytes, blake2b 580ccc212ff1d8458fa2904cce32f2283ec0f3293a6b65eec1df74403d670a55"},
      {"signature file, 1000 bytes", BytesOf(LongText()), file_header,
       "1016 bytes, blake2b 4c73871d7e84f6f052034a86102fc1ae5f4b2b3e5514d0324c0fdbe60192a96c"},
  };
  for (const BoxCase& c : cases) {
    // The box is the cipher text followed by a tag of ABYTES (16) bytes. The 57-byte pen data
    // seals to 73 bytes, and the empty text to 16, which is 32 hex digits.
    Bytes sealed(c.plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long sealed_size = 0;
    // The nsec argument is null, as libsodium's AEAD functions take it.
    ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_encrypt(
                  sealed.data(), &sealed_size, c.plain.data(), c.plain.size(), c.associated.data(),
                  c.associated.size(), nullptr, nonce.data(), key.data()),
              0)
        << c.name;
    ASSERT_EQ(sealed_size, sealed.size()) << c.name;
    EXPECT_EQ(Fingerprint(sealed), c.expected) << c.name;

    // Decryption writes sealed.size() minus ABYTES bytes, which is exactly the plain text's size.
    Bytes opened(c.plain.size());
    unsigned long long opened_size = 0;
    ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(opened.data(), &opened_size, nullptr, sealed.data(),
                                                         sealed.size(), c.associated.data(),
                                                         c.associated.size(), nonce.data(), key.data()),
              0)
        << c.name;
    EXPECT_EQ(opened_size, c.plain.size()) << c.name;
    EXPECT_EQ(opened, c.plain) << c.name;

    // Any changed byte of the box, the associated data or the key is refused.
    Bytes damaged = sealed;
    // Flips the lowest bit of the middle byte. For the 16-byte box of the empty text, that byte,
    // index 8, lies inside the tag.
    damaged[damaged.size() / 2] ^= 0x01;
    EXPECT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(opened.data(), &opened_size, nullptr, damaged.data(),
                                                         damaged.size(), c.associated.data(),
                                                         c.associated.size(), nonce.data(), key.data()),
              -1)
        << c.name;
    // Differs from "PZE1" and also from the empty associated data of the one-block case, so every
    // case sees a change.
    const Bytes other_associated = BytesOf("PZE2");
    EXPECT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(opened.data(), &opened_size, nullptr, sealed.data(),
                                                         sealed.size(), other_associated.data(),
                                                         other_associated.size(), nonce.data(), key.data()),
              -1)
        << c.name;
    Bytes other_key = key;
    // Flips the top bit of the key's last byte.
    other_key[31] ^= 0x80;
    EXPECT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(opened.data(), &opened_size, nullptr, sealed.data(),
                                                         sealed.size(), c.associated.data(),
                                                         c.associated.size(), nonce.data(), other_key.data()),
              -1)
        << c.name;
  }
}

// A 15-byte box cannot even hold the 16-byte tag, so decryption is refused with -1.
TEST_F(Sodium, AeadRefusesABoxShorterThanItsTag) {
  const Bytes key = Counting(32);
  const Bytes nonce = Counting(24);
  const Bytes box = Counting(crypto_aead_xchacha20poly1305_ietf_ABYTES - 1);
  Bytes opened(16);
  unsigned long long opened_size = 99;
  EXPECT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(opened.data(), &opened_size, nullptr, box.data(),
                                                       box.size(), nullptr, 0, nonce.data(), key.data()),
            -1);
}

// ENCODED_LEN counts the terminating zero that sodium_bin2base64 writes. The check confirms it
// sits in the last character, and pop_back leaves the exact text: 1 byte gives 4 characters plus
// the zero.
std::string Encode(const Bytes& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  EXPECT_EQ(text.back(), '\0');
  text.pop_back();
  return text;
}

// The cases cover no, one and two pad characters and the "+" and "/" of the original alphabet. All
// 256 byte values encode to 344 characters.
TEST_F(Sodium, Base64EncodesAsTheLinuxLibrary) {
  const struct {
    Bytes bytes;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {BytesOf("f"), "Zg=="},
      {BytesOf("fo"), "Zm8="},
      {BytesOf("foo"), "Zm9v"},
      {{0x00, 0xff, 0xfe, 0x3e}, "AP/+Pg=="},
      {{0xfb, 0xff, 0xbf, 0x00, 0x10}, "+/+/ABA="},
      {Counting(256),
       "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB"
       "QkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKD"
       "hIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TF"
       "xsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w=="},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.bytes), c.expected) << Hex(c.bytes.data(), c.bytes.size());
}

struct DecodeCase {
  const char* text;
  bool with_end;      // whether the caller asks where decoding stopped, as the ink does
  int result;         // 0 or -1
  const char* bytes;  // hex of what was decoded
  std::size_t stop;   // where decoding stopped (with_end only)
};

// With an end pointer, decoding stops at the first character outside the alphabet and succeeds
// with what came before: "Zm9v!" gives 666f6f and stops at 4. Without one, the same leftover text
// is an error.
TEST_F(Sodium, Base64DecodesAsTheLinuxLibrary) {
  const DecodeCase cases[] = {
      {"", true, 0, "", 0},
      {"Zg==", true, 0, "66", 4},
      {"Zm8=", true, 0, "666f", 4},
      {"Zm9v", true, 0, "666f6f", 4},
      {"AP/+Pg==", true, 0, "00fffe3e", 8},
      {"Zm9v", false, 0, "666f6f", 0},
      // What the ink refuses: decoding stops early, or fails.
      {"Zm9v!", true, 0, "666f6f", 4},
      {"Zm9v!", false, -1, "", 0},
      {"Zm9", true, -1, "", 0},
      {"Zg=", true, -1, "", 0},
      {"Zg", true, -1, "", 0},
      {"Zm=v", true, -1, "", 0},
      {"Zm9v Zm9v", true, 0, "666f6f", 4},
      {"Zh==", true, -1, "", 0},
  };
  for (const DecodeCase& c : cases) {
    const std::string_view text = c.text;
    // Room for every complete group plus one more group's bytes: the 9-character "Zm9v Zm9v" gets
    // 9 bytes.
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t size = 0;
    const char* end = nullptr;
    // No ignore set is passed, so a space is not skipped and ends decoding just like "!".
    const int result = sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &size,
                                         c.with_end ? &end : nullptr, sodium_base64_VARIANT_ORIGINAL);
    EXPECT_EQ(result, c.result) << c.text;
    // Bytes and stop position are only compared for texts that decode.
    if (result != 0) continue;
    EXPECT_EQ(Hex(out.data(), size), c.bytes) << c.text;
    if (c.with_end) {
      // The stop position is counted in characters from the start of the text.
      EXPECT_EQ(end - text.data(), static_cast<std::ptrdiff_t>(c.stop)) << c.text;
    }
  }
}

// 256 bytes encode to 344 characters and need a 256-byte buffer. One byte less makes the decoder
// fail with -1.
TEST_F(Sodium, Base64RoundTripsEveryByteAndRefusesASmallBuffer) {
  const Bytes bytes = Counting(256);
  const std::string text = Encode(bytes);
  Bytes out(bytes.size());
  std::size_t size = 0;
  ASSERT_EQ(sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &size, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            0);
  EXPECT_EQ(size, bytes.size());
  EXPECT_EQ(out, bytes);
  Bytes small(bytes.size() - 1);
  EXPECT_EQ(sodium_base642bin(small.data(), small.size(), text.data(), text.size(), nullptr, &size, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            -1);
}

// Two 64-byte draws from the library's generator are expected to differ from each other and from
// all zeros.
TEST_F(Sodium, RandomBytesFillTheBufferDifferentlyEachTime) {
  Bytes first(64, 0);
  Bytes second(64, 0);
  randombytes_buf(first.data(), first.size());
  randombytes_buf(second.data(), second.size());
  EXPECT_NE(first, second);
  EXPECT_NE(first, Bytes(64, 0));
  EXPECT_NE(second, Bytes(64, 0));
}

// All 100 bytes start non-zero (1 to 100), so the check shows that every one was cleared.
TEST_F(Sodium, MemzeroClearsEveryByte) {
  Bytes secret = Counting(100, 1);
  sodium_memzero(secret.data(), secret.size());
  EXPECT_EQ(secret, Bytes(100, 0));
}

}  // namespace
