// The image files open in other readers than ours and Qt's: ImageMagick's identify and
// Python's Pillow each read every raster format code at its size, and libwmf's wmf2svg the
// metafile's strokes. Each runs only where the tool is installed (Debian's imagemagick,
// python3-pil and libwmf-bin); otherwise the test is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "helpers/SampleSignature.h"
#include "ink/ImageFiles.h"

namespace plumeta::ink {
namespace {

// Runs a shell command; returns its standard output, or nothing when it fails.
bool RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[512];
  output.clear();
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  return ::pclose(pipe) == 0;
}

// Writes each raster format code's file of the sample; returns the paths.
std::vector<std::string> WriteFiles() {
  RenderOptions o;
  o.width = 300;
  o.height = 100;
  o.pen_width = 4;
  const char* const ext[] = {"bmp", "bmp", "bmp", "jpg", "jpg", "tif", "tif"};
  std::vector<std::string> paths;
  for (int code = 0; code <= 6; ++code) {
    const auto bytes = EncodeImageFile(testing_support::TwoThousandPoints(), o, code);
    paths.push_back(::testing::TempDir() + "ink_reader_" + std::to_string(code) + "." + ext[code]);
    std::ofstream(paths.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return paths;
}

const char* const kKinds[] = {"BMP", "BMP", "BMP", "JPEG", "JPEG", "TIFF", "TIFF"};

TEST(OtherReaders, ImageMagickReadsEveryRasterCode) {
  std::string out;
  if (!RunCommand("identify -version 2>/dev/null", out) || out.find("ImageMagick") == std::string::npos)
    GTEST_SKIP() << "ImageMagick is not installed";
  const auto paths = WriteFiles();
  for (int code = 0; code <= 6; ++code) {
    SCOPED_TRACE(code);
    // Reading every pixel (the mean) makes a damaged file fail, not only its header.
    ASSERT_TRUE(RunCommand(
        "identify -regard-warnings -format '%m %w %h %[fx:mean<1]' '" + paths[code] + "' 2>&1", out))
        << out;
    // ImageMagick names a BMP of a 40-byte info header "BMP3".
    EXPECT_EQ(out, std::string(code <= 2 ? "BMP3" : kKinds[code]) + " 300 100 1");
  }
}

TEST(OtherReaders, PillowReadsEveryRasterCode) {
  std::string out;
  const std::string python = "/usr/bin/python3";
  if (!RunCommand(python + " -c 'import PIL' 2>/dev/null", out)) GTEST_SKIP() << "Pillow is not installed";
  const auto paths = WriteFiles();
  for (int code = 0; code <= 6; ++code) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(
        RunCommand(python +
                       " -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); "
                       "print(i.format, i.size[0], i.size[1], min(i.convert(\"L\").getdata()) < 128)' '" +
                       paths[code] + "' 2>&1",
                   out))
        << out;
    EXPECT_EQ(out, std::string(kKinds[code]) + " 300 100 True\n");
  }
}

TEST(OtherReaders, LibwmfReadsTheMetafile) {
  std::string out;
  if (!RunCommand("command -v wmf2svg >/dev/null 2>&1", out)) GTEST_SKIP() << "libwmf is not installed";
  RenderOptions o;
  o.width = 300;
  o.height = 100;
  o.pen_width = 4;
  const auto bytes = EncodeImageFile(testing_support::TwoThousandPoints(), o, 7);
  const std::string wmf = ::testing::TempDir() + "ink_reader_7.wmf";
  const std::string svg = ::testing::TempDir() + "ink_reader_7.svg";
  std::ofstream(wmf, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(RunCommand("wmf2svg -o '" + svg + "' '" + wmf + "' 2>&1", out)) << out;
  std::ifstream in(svg);
  const std::string drawing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(drawing.find("<svg width=\"300\" height=\"100\""), std::string::npos) << drawing.substr(0, 400);
  EXPECT_NE(drawing.find("<polyline points=\""), std::string::npos) << "the strokes";
}

}  // namespace
}  // namespace plumeta::ink
