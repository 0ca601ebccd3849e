/*
 * Turns pen data into printable sealed text and back. Sealing encodes the compact text, encrypts
 * it with SealBox bound to the format name, and prefixes base64 of the nonce and ciphertext.
 * Opening checks the prefix and length, decodes the base64, decrypts with OpenBox and only then
 * parses with DecodePenData.
 */
#include "ink/SigCrypto.h"

#include <sodium.h>

#include <vector>

#include "ink/InkError.h"
#include "ink/PenDataText.h"
#include "ink/SodiumBox.h"

namespace plumeta::ink {
namespace {

constexpr std::string_view kPrefix = "PZE1:";
constexpr std::string_view kAssociated = "PZE1";  // binds the ciphertext to this format version
constexpr const char* kWrongKey = "sealed pen data: wrong key or damaged data";
// Far above any pen data within the limits; keeps a hostile text from asking for huge buffers.
constexpr std::size_t kMaxSealedText = 64u * 1024u * 1024u;

}  // namespace

std::string SealPenData(const Signature& sig, const SigKey& key) {
  const std::string plain = EncodePenData(sig, 1);
  const std::vector<std::uint8_t> box = SealBox(plain, key, kAssociated);
  std::string out(kPrefix);
  // This length counts the terminating zero that sodium_bin2base64 writes, so the buffer is one
  // byte longer than the text that is kept.
  const std::size_t b64_size = sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string b64(b64_size, '\0');
  sodium_bin2base64(b64.data(), b64.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64_size - 1);  // the terminating zero
  out += b64;
  return out;
}

Signature OpenPenData(std::string_view sealed_text, const SigKey& key) {
  if (sealed_text.empty()) return Signature{};
  if (!IsSealedPenData(sealed_text))
    throw InkError("sealed pen data: not an encrypted pen-data text (no \"PZE1:\" prefix)");
  // The length is checked before the base64 buffer below is allocated.
  if (sealed_text.size() > kMaxSealedText) throw InkError("sealed pen data: text too long");
  EnsureSodium();
  const std::string_view b64 = sealed_text.substr(kPrefix.size());
  // Every 4 base64 characters give at most 3 bytes, plus 3 bytes of slack: 8 characters get a
  // 9-byte buffer.
  std::vector<std::uint8_t> box(b64.size() / 4 * 3 + 3);
  std::size_t box_size = 0;
  const char* end = nullptr;
  // No characters are ignored, so decoding stops at any stray character. Since end must then reach
  // the text's end, trailing junk is refused rather than dropped.
  if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &box_size, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != b64.data() + b64.size())
    throw InkError("sealed pen data: the text after \"PZE1:\" is not base64");
  // OpenBox throws kWrongKey for a box too short, a wrong key or a changed byte. The text is
  // parsed only after decryption succeeds.
  const std::vector<std::uint8_t> plain = OpenBox(box.data(), box_size, key, kAssociated, kWrongKey);
  return DecodePenData(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

// substr on a shorter text yields a shorter view, which compares unequal without throwing.
bool IsSealedPenData(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }

}  // namespace plumeta::ink
