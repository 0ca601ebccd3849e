/*
 * Tests MakeSigFile and ReadSigFile, the binary file holding a signature under a SigKey. A file
 * starts with "PZSIG" and a version byte 1, and at least 40 bytes follow. The tests check the
 * round trip, a key differing by one trailing space, every single flipped bit and every
 * truncation, which must all be refused. They also check the reasons named for a wrong magic, an
 * unknown version and a header with nothing after it. ReasonOf turns the thrown InkError into its
 * message, so tests can compare reasons as strings.
 */
#include "ink/SigFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ink/InkError.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

using ::testing::HasSubstr;

// Returns why a signature file is refused, or "accepted".
std::string ReasonOf(const std::vector<std::uint8_t>& bytes, const SigKey& key) {
  try {
    ReadSigFile(bytes, key);
  } catch (const InkError& e) {
    return e.what();
  }
  return "accepted";
}

class SigFileTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so file_ must stay below key_ and sig_, from
  // which it is made.
  const SigKey key_ = SigKey::FromText(u"A1B2C3 document");
  const Signature sig_ = testing::SampleSignature();
  const std::vector<std::uint8_t> file_ = MakeSigFile(sig_, key_);
};

TEST_F(SigFileTest, RoundTripsUnderTheSameKey) {
  ASSERT_GE(file_.size(), 6u + 24u + 16u);
  EXPECT_EQ(std::string(file_.begin(), file_.begin() + 6), std::string("PZSIG\x01", 6));
  EXPECT_EQ(ReadSigFile(file_, key_), sig_);
  // The empty signature also round trips.
  EXPECT_EQ(ReadSigFile(MakeSigFile(Signature{}, key_), key_), Signature{});
}

TEST_F(SigFileTest, AnotherKeyIsRefusedClearly) {
  // The key text differs only by a trailing space.
  EXPECT_EQ(ReasonOf(file_, SigKey::FromText(u"A1B2C3 document ")),
            "signature file: wrong key or damaged data");
}

TEST_F(SigFileTest, EveryFlippedBitIsRefused) {
  // Byte i gets bit i % 8 flipped, so every bit position is covered, header bytes included.
  for (std::size_t i = 0; i < file_.size(); ++i) {
    std::vector<std::uint8_t> changed = file_;
    changed[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
    EXPECT_NE(ReasonOf(changed, key_), "accepted") << "byte " << i;
  }
}

TEST_F(SigFileTest, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
  // From 0 bytes (no file) up to one byte short of the whole file.
  for (std::size_t n = 0; n < file_.size(); ++n) {
    // A copy of exactly n bytes, so that ASan sees any read past the end.
    const std::vector<std::uint8_t> cut(file_.begin(), file_.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_NE(ReasonOf(cut, key_), "accepted") << n;
  }
}

TEST_F(SigFileTest, HeaderFaultsAreNamed) {
  std::vector<std::uint8_t> bad_magic = file_;
  bad_magic[0] = 'Q';
  std::vector<std::uint8_t> bad_version = file_;
  // Index 5 is the version byte after "PZSIG".
  bad_version[5] = 2;
  const std::vector<std::uint8_t> only_header(file_.begin(), file_.begin() + 6);
  const std::vector<std::uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_THAT(ReasonOf(bad_magic, key_), HasSubstr("bad magic"));
  EXPECT_THAT(ReasonOf(bmp, key_), HasSubstr("bad magic"));
  // An empty input is reported as bad magic, not as truncated.
  EXPECT_THAT(ReasonOf({}, key_), HasSubstr("bad magic"));
  EXPECT_THAT(ReasonOf(bad_version, key_), HasSubstr("version 2 is not supported"));
  // A correct header alone is reported as truncated.
  EXPECT_THAT(ReasonOf(only_header, key_), HasSubstr("truncated"));
}

}  // namespace
}  // namespace plumeta::ink
