// The Windows goldens: the PNG files with the suffix "_win32", read and written
// by our own PNG routines. They are made under Wine, whose fonts a machine's
// other Wine may draw a little differently: a few pixels may differ.
#include <filesystem>

#include "adapters/win32/PngFile.h"
#include "helpers/GoldenPicture.h"

namespace plumeta::testing_support {

namespace {
std::filesystem::path PathOf(const std::string& path) { return std::filesystem::u8path(path); }
}  // namespace

const GoldenPlatform& ThisPlatformsGoldens() {
  static const GoldenPlatform goldens{"_win32", 0.0005,
                                      [](const std::string& path) { return adapters::ReadPng(PathOf(path)); },
                                      [](const std::string& path, const ink::Raster& picture) {
                                        return adapters::WritePng(PathOf(path), picture);
                                      }};
  return goldens;
}

}  // namespace plumeta::testing_support
