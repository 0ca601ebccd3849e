/*
 * Checks that LinuxExitStatus keeps 0 to 127 as ports and turns larger values into 0. A negative
 * status gives its low byte, unless that byte would read as a port; then it gives 255.
 */
#include "apps/Zolnar/LinuxExitStatus.h"

#include <gtest/gtest.h>

#include <climits>

namespace plumeta::portfinder {
namespace {

TEST(LinuxExitStatus, PortsUpTo127StayAndNothingElseReadsAsAPort) {
  struct Case {
    std::int32_t status;
    int want;
  };
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{7, 7}, Case{127, 127}, Case{128, 0}, Case{263, 0},
        Case{32767, 0}, Case{INT_MAX, 0}, Case{-1, 255}, Case{-4, 252}, Case{-128, 128},
        Case{-129, 255}, Case{-249, 255}, Case{INT_MIN, 255}}) {
    EXPECT_EQ(LinuxExitStatus(c.status), c.want) << c.status;
  }
}

}  // namespace
}  // namespace plumeta::portfinder
