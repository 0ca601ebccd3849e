#include "ink/ShortKey.h"

#include <gtest/gtest.h>

#include "ink/PenDataText.h"
#include "unit/ink/InkFixtures.h"

namespace plumeta::ink {
namespace {

TEST(ShortKeyTest, IsSixteenHexDigitsThatFollowTheInk) {
  const Signature sig = testing::WavySignature(300);
  const std::u16string key = ShortKey(sig);
  ASSERT_EQ(key.size(), 16u);
  for (char16_t c : key) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
  // The same ink read back from either text form gives the same key.
  EXPECT_EQ(ShortKey(DecodePenData(EncodePenData(sig, 1))), key);
  Signature moved = sig;
  moved.strokes[1].points[5].y += 1;
  EXPECT_NE(ShortKey(moved), key);
  EXPECT_EQ(ShortKey(Signature{}), u"");
}

}  // namespace
}  // namespace plumeta::ink
