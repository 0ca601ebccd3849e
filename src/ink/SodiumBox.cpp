/*
 * Wraps libsodium's XChaCha20-Poly1305 AEAD. Each box is a random 24-byte nonce followed by the
 * ciphertext and its 16-byte tag. Opening needs the same key and associated data used when
 * sealing.
 */
#include "ink/SodiumBox.h"

#include <sodium.h>

#include "ink/InkError.h"

namespace plumeta::ink {

// These assertions tie the header's sizes to libsodium's, so the length checks in the callers
// match the cipher.
static_assert(kBoxNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kBoxTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

void EnsureSodium() {
  // The function-local static is initialised once. A failed start is remembered, and every later
  // call throws.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw InkError("the encryption library could not be started");
}

std::vector<std::uint8_t> SealBox(std::string_view plain, const SigKey& key, std::string_view associated) {
  EnsureSodium();
  std::vector<std::uint8_t> box(kBoxNonceBytes + plain.size() + kBoxTagBytes);
  // A fresh random nonce per seal means sealing the same text twice gives different boxes.
  randombytes_buf(box.data(), kBoxNonceBytes);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      box.data() + kBoxNonceBytes, &written, reinterpret_cast<const unsigned char*>(plain.data()),
      plain.size(), reinterpret_cast<const unsigned char*>(associated.data()), associated.size(), nullptr,
      box.data(), key.Bytes().data());
  // written is the plain size plus the tag.
  box.resize(kBoxNonceBytes + written);
  return box;
}

std::vector<std::uint8_t> OpenBox(const std::uint8_t* box, std::size_t size, const SigKey& key,
                                  std::string_view associated, const char* what_if_wrong) {
  EnsureSodium();
  // A box under 40 bytes cannot hold a nonce and a tag, and gets the same message as a wrong key.
  if (size < kBoxNonceBytes + kBoxTagBytes) throw InkError(what_if_wrong);
  // The plain text is the box less nonce and tag: a 100-byte box gives 60 bytes.
  std::vector<std::uint8_t> plain(size - kBoxNonceBytes - kBoxTagBytes);
  unsigned long long read = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &read, nullptr, box + kBoxNonceBytes,
                                                 size - kBoxNonceBytes,
                                                 reinterpret_cast<const unsigned char*>(associated.data()),
                                                 associated.size(), box, key.Bytes().data()) != 0)
    throw InkError(what_if_wrong);
  plain.resize(read);
  return plain;
}

}  // namespace plumeta::ink
