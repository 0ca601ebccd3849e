#pragma once

// Pictures compared pixel by pixel with checked-in PNG files, on any platform:
// each test program says how its platform reads and writes PNG files, which
// files are its own and how far fonts may differ (ThisPlatformsGoldens).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "ink/Raster.h"

namespace plumeta::testing_support {

struct GoldenPlatform {
  // Put before ".png" in the file's name: "" for the Linux files, "_win32" for the Windows ones.
  std::string suffix;
  // The share of pixels that may differ (a channel by more than 16), for the
  // fonts of another machine; 0 for none.
  double tolerance = 0;
  std::function<std::optional<ink::Raster>(const std::string& path)> read;
  std::function<bool(const std::string& path, const ink::Raster& picture)> write;
};

// This test program's platform; defined once in each program.
const GoldenPlatform& ThisPlatformsGoldens();

// The path of a golden picture of this platform: <folder>/<name><suffix>.png.
inline std::string GoldenPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ThisPlatformsGoldens().suffix + ".png";
}

// Compares a picture with this platform's checked-in PNG of that name and
// fails naming the number of differing pixels and the first of them. With
// PLUMETA_REGENERATE_GOLDEN set it writes the PNG anew instead and marks the
// test skipped. `regenerate_script` is named when the PNG is missing. Call it
// last in a test: a failed check returns from here only.
inline void ExpectMatchesGolden(const ink::Raster& actual, const std::string& folder, const std::string& name,
                                const char* regenerate_script) {
  const GoldenPlatform& platform = ThisPlatformsGoldens();
  const std::string path = GoldenPath(folder, name);
  if (std::getenv("PLUMETA_REGENERATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(platform.write(path, actual)) << path;
    GTEST_SKIP() << "wrote " << path;
  }
  const std::optional<ink::Raster> golden = platform.read(path);
  ASSERT_TRUE(golden.has_value()) << "missing " << path << "; run " << regenerate_script;
  ASSERT_EQ(golden->width, actual.width) << path;
  ASSERT_EQ(golden->height, actual.height) << path;
  auto far = [](std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d > 16 || d < -16) return true;
    }
    return false;
  };
  long differing = 0, far_apart = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::uint32_t a = actual.At(x, y) & 0xFFFFFF, g = golden->At(x, y) & 0xFFFFFF;
      if (a == g) continue;
      if (differing++ == 0) first_x = x, first_y = y;
      if (far(a, g)) ++far_apart;
    }
  }
  if (platform.tolerance == 0) {
    EXPECT_EQ(differing, 0) << path << ": first difference at " << first_x << "," << first_y;
  } else {
    const double allowed = platform.tolerance * actual.width * actual.height;
    EXPECT_LE(far_apart, allowed) << path << ": " << differing << " pixels differ, the first at " << first_x
                                  << "," << first_y;
  }
}

}  // namespace plumeta::testing_support
