// The main of the COM tests: the apartment and the host kit for every test,
// then every test, ending with the line "N passed, N failed" that the check
// script reads (exit codes through Wine are not reliable).
#include <gtest/gtest.h>

#include <cstdio>

#include "ComRig.h"

namespace {
class Environment : public ::testing::Environment {
 public:
  void SetUp() override { plumeta::testing_support::ComEnvironment::SetUp(); }
  void TearDown() override { plumeta::testing_support::ComEnvironment::TearDown(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new Environment);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  std::printf("%d passed, %d failed\n", tests.successful_test_count(), tests.failed_test_count());
  std::fflush(stdout);
  return result;
}
