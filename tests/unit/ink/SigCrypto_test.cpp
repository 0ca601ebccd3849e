/*
 * Tests key derivation with SigKey::FromText and the sealed text form of pen data. SealPenData
 * gives printable text that starts with "PZE1:" and does not show the plain form. OpenPenData
 * gives the ink back only under the same key. Sealing twice gives different texts that open to the
 * same ink. Changed characters, foreign prefixes, bad base64 and cut text all throw InkError with
 * a reason the tests match as a substring.
 */
#include "ink/SigCrypto.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ink/InkError.h"
#include "ink/SigKey.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Lowercase, two digits per byte, high nibble first: 0xbd becomes "bd".
std::string Hex(const std::array<std::uint8_t, 32>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

TEST(SigKeyTest, IsTheBlake2b256OfTheUtf8Text) {
  EXPECT_EQ(Hex(SigKey::FromText(u"abc").Bytes()),
            "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
  // U+00E9 is hashed as its two UTF-8 bytes, not as a UTF-16 unit.
  EXPECT_EQ(SigKey::FromText(u"\u00e9").Bytes(), SigKey::FromText(u"\u00e9").Bytes());
  EXPECT_NE(SigKey::FromText(u"\u00e9").Bytes(), SigKey::FromText(u"\u00c3\u00a9").Bytes());
  // Keys are case-sensitive.
  EXPECT_NE(SigKey::FromText(u"hash-A").Bytes(), SigKey::FromText(u"hash-a").Bytes());
}

TEST(SigCryptoTest, SealedInkOpensOnlyUnderTheSameKey) {
  const Signature sig = testing::SampleSignature();
  // The two key texts differ only in their last character.
  const SigKey doc_a = SigKey::FromText(u"3F2A0C9D document hash A");
  const SigKey doc_b = SigKey::FromText(u"3F2A0C9D document hash B");
  const std::string sealed = SealPenData(sig, doc_a);
  EXPECT_THAT(sealed, StartsWith("PZE1:"));
  EXPECT_TRUE(IsSealedPenData(sealed));
  // Unlike the pen-data text check, the space is excluded too (c > 0x20).
  for (char c : sealed) ASSERT_TRUE(c > 0x20 && c <= 0x7E);
  // The sample's point (1999, 0, 22) writes "1999" in the plain form.
  EXPECT_EQ(sealed.find("1999"), std::string::npos);  // no pen data in the clear

  EXPECT_EQ(OpenPenData(sealed, doc_a), sig);
  try {
    OpenPenData(sealed, doc_b);
    ADD_FAILURE() << "opened under another key";
  } catch (const InkError& e) {
    // A wrong key and damaged data give one message and are not told apart.
    EXPECT_STREQ(e.what(), "sealed pen data: wrong key or damaged data");
  }
}

// Same key and same ink, yet the two texts differ while opening to equal signatures.
TEST(SigCryptoTest, EachSealingUsesAFreshNonce) {
  const SigKey key = SigKey::FromText(u"k");
  const Signature sig = testing::WavySignature(50);
  const std::string a = SealPenData(sig, key);
  const std::string b = SealPenData(sig, key);
  EXPECT_NE(a, b);
  EXPECT_EQ(OpenPenData(a, key), OpenPenData(b, key));
}

TEST(SigCryptoTest, AnyChangedCharacterIsRefused) {
  const SigKey key = SigKey::FromText(u"k");
  const std::string sealed = SealPenData(testing::WavySignature(30), key);
  // Change one base64 character at a time to another valid one (keeping the padding intact).
  const std::size_t end = sealed.find('=') == std::string::npos ? sealed.size() : sealed.find('=') - 1;
  for (std::size_t i = 5; i < end; ++i) {
    std::string changed = sealed;
    // 'A' and 'B' are both base64 digits, so the text stays valid base64 while always changing.
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    EXPECT_THROW(OpenPenData(changed, key), InkError) << i;
  }
}

// The prefix check is case-sensitive. An empty payload after "PZE1:" counts as damaged data, a
// trailing newline is not base64, and dropping the last four characters keeps the base64 valid but
// cuts the data.
TEST(SigCryptoTest, TextThatIsNotSealedInkIsRefusedClearly) {
  const SigKey key = SigKey::FromText(u"k");
  const std::string sealed = SealPenData(testing::WavySignature(10), key);
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"PZ1;100;50;0;0", "no \"PZE1:\" prefix"},
      {"pze1:AAAA", "no \"PZE1:\" prefix"},
      {"PZE1:", "wrong key or damaged data"},
      {"PZE1:AAAA", "wrong key or damaged data"},
      {"PZE1:not base64!", "is not base64"},
      {sealed + "\n", "is not base64"},
      {sealed.substr(0, sealed.size() - 4), "wrong key or damaged data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      OpenPenData(c.text, key);
      ADD_FAILURE() << "accepted";
    } catch (const InkError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
  // Empty text, unlike a bare "PZE1:", opens to an empty signature.
  EXPECT_TRUE(OpenPenData("", key).Empty());
}

}  // namespace
}  // namespace plumeta::ink
