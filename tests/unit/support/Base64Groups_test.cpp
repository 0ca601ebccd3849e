#include "support/Base64Groups.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "helpers/Base64Reference.h"

namespace plumeta::base64 {
namespace {

using testing_support::ReferenceBase64;

const GroupEncoder kEncoders[] = {GroupEncoder::kPlain, GroupEncoder::kVector256, GroupEncoder::kVector512};

TEST(Base64GroupsTest, PlainAlwaysRunsAndTheFastestCanRun) {
  EXPECT_TRUE(CanRun(GroupEncoder::kPlain));
  EXPECT_TRUE(CanRun(FastestGroupEncoder()));
}

// Every encoder (one this processor lacks falls back to the plain one) against the reference, at
// group counts around the vector loops' rounds (8 and 16 groups, with 2 and 0 groups to spare)
// and for bytes that reach both ends of the alphabet. The input is exactly 3 × groups bytes and
// the output is checked for writes past 4 × groups characters.
TEST(Base64GroupsTest, EveryEncoderWritesTheReferenceCharacters) {
  struct Fill {
    const char* name;
    std::uint8_t (*byte)(std::size_t k, std::mt19937& random);
  };
  const Fill fills[] = {
      {"random", [](std::size_t, std::mt19937& random) { return static_cast<std::uint8_t>(random()); }},
      {"zeros", [](std::size_t, std::mt19937&) { return std::uint8_t{0}; }},
      {"ones", [](std::size_t, std::mt19937&) { return std::uint8_t{0xFF}; }},
      // 0x00 0x10 0x83 0x10 0x51 0x87 ... : the 6-bit values 0, 1, 2, ... 63 in order
      {"every value",
       [](std::size_t k, std::mt19937&) {
         const std::size_t v = (k / 3) * 4 % 64;
         const std::uint32_t group = (v << 18) | ((v + 1) % 64 << 12) | ((v + 2) % 64 << 6) | ((v + 3) % 64);
         return static_cast<std::uint8_t>(group >> (16 - 8 * (k % 3)));
       }},
  };
  std::mt19937 random(20260314);
  for (std::size_t groups : {0u,  1u,  2u,  3u,  7u,  8u,  9u,  10u, 11u,  15u,  16u,
                             17u, 18u, 25u, 26u, 31u, 32u, 33u, 34u, 100u, 1000u}) {
    for (const Fill& fill : fills) {
      std::vector<std::uint8_t> bytes(3 * groups);
      for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = fill.byte(k, random);
      const std::u16string expected = ReferenceBase64(bytes.data(), bytes.size());
      for (GroupEncoder encoder : kEncoders) {
        std::u16string out(4 * groups + 8, u'#');
        EncodeGroups(bytes.data(), groups, out.data(), encoder);
        EXPECT_EQ(out.substr(0, 4 * groups), expected)
            << groups << " groups, " << fill.name << ", encoder " << static_cast<int>(encoder);
        EXPECT_EQ(out.substr(4 * groups), std::u16string(8, u'#')) << groups << " groups";
      }
    }
  }
}

}  // namespace
}  // namespace plumeta::base64
