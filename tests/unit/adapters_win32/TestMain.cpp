// The main of the Windows test programs: runs every test and ends with the
// line "N passed, N failed", which the check script reads (exit codes through
// Wine are not reliable).
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  std::printf("%d passed, %d failed\n", tests.successful_test_count(), tests.failed_test_count());
  std::fflush(stdout);
  return result;
}
