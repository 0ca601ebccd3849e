/*
 * Writes and reads signature files: a 6-byte header of magic and version, then a SealBox of the
 * compact pen-data text. The header is also the associated data, so a file whose magic or version
 * byte was changed fails to open even when its box is intact.
 */
#include "ink/SigFile.h"

#include <cstring>
#include <string>
#include <string_view>

#include "ink/InkError.h"
#include "ink/PenDataText.h"
#include "ink/SodiumBox.h"

namespace plumeta::ink {
namespace {

constexpr std::string_view kMagic = "PZSIG";
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = 6;  // magic + version

std::string_view Header() {
  // Built once on first use, from the magic and the version byte.
  static const std::string header = std::string(kMagic) + static_cast<char>(kVersion);
  return header;
}

}  // namespace

std::vector<std::uint8_t> MakeSigFile(const Signature& sig, const SigKey& key) {
  const std::string plain = EncodePenData(sig, 1);
  const std::vector<std::uint8_t> box = SealBox(plain, key, Header());
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + box.size());
  out.insert(out.end(), Header().begin(), Header().end());
  out.insert(out.end(), box.begin(), box.end());
  return out;
}

Signature ReadSigFile(const std::vector<std::uint8_t>& bytes, const SigKey& key) {
  // The magic is checked first, so a file of another kind reports a bad magic rather than a
  // version or length error.
  if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
    throw InkError("signature file: not a signature file (bad magic)");
  if (bytes.size() < kHeaderSize) throw InkError("signature file: truncated header");
  if (bytes[kMagic.size()] != kVersion)
    throw InkError("signature file: version " + std::to_string(bytes[kMagic.size()]) + " is not supported");
  // Below 46 bytes (6 + 24 + 16) there is no room for a nonce and a tag.
  if (bytes.size() < kHeaderSize + kBoxNonceBytes + kBoxTagBytes) throw InkError("signature file: truncated");
  // Only the bytes after the header form the box; the header goes in as associated data.
  const std::vector<std::uint8_t> plain = OpenBox(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize, key,
                                                  Header(), "signature file: wrong key or damaged data");
  return DecodePenData(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

}  // namespace plumeta::ink
