// The bytes of one signature's image file in each format code, against the checked-in files
// (golden/sample.<code>.<ext>): our own encoders write the same bytes on every platform, so the
// Linux and the Windows runs compare with the same files. Standard C++ only.
// scripts/regenerate-golden.sh ink writes the files anew (PLUMETA_REGENERATE_GOLDEN set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpers/SampleSignature.h"
#include "ink/ImageFiles.h"

namespace plumeta::ink {
namespace {

// The extension of each format code's file.
const char* const kExtensions[] = {"bmp", "bmp", "bmp", "jpg", "jpg", "tif", "tif", "wmf", "emf"};

// The sample as the golden files show it: 2,000 points, smoothed, at 400 x 140.
RenderOptions GoldenOptions() {
  RenderOptions o;
  o.width = 400;
  o.height = 140;
  o.pen_width = 6;
  o.antialias = true;
  return o;
}

std::string GoldenPath(int code) {
  return std::string(PLUMETA_INK_GOLDEN_DIR) + "/sample." + std::to_string(code) + "." + kExtensions[code];
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ImageGolden : public ::testing::TestWithParam<int> {};

TEST_P(ImageGolden, TheFileHasTheCheckedInBytes) {
  const int code = GetParam();
  const std::vector<std::uint8_t> bytes =
      EncodeImageFile(testing_support::TwoThousandPoints(), GoldenOptions(), code);
  const std::string path = GoldenPath(code);
  if (std::getenv("PLUMETA_REGENERATE_GOLDEN") != nullptr) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
    GTEST_SKIP() << "wrote " << path;
  }
  const std::vector<std::uint8_t> golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "missing " << path << "; run scripts/regenerate-golden.sh ink";
  std::size_t first = 0;
  while (first < bytes.size() && first < golden.size() && bytes[first] == golden[first]) ++first;
  EXPECT_EQ(bytes.size(), golden.size()) << path;
  EXPECT_EQ(first, std::max(bytes.size(), golden.size())) << path << ": the first byte that differs";
}

INSTANTIATE_TEST_SUITE_P(EachFormatCode, ImageGolden, ::testing::Range(0, 9));

}  // namespace
}  // namespace plumeta::ink
