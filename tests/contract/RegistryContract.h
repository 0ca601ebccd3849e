/*
 * A typed test suite states what each Registry implementation must do, and a test file
 * instantiates it with its implementation types. The fixture builds a fresh Impl for each test and
 * binds r to its registry, so every test starts with empty hives. Create makes a key, or opens it
 * if it exists, and checks that the call succeeded. The tests cover missing keys and values, a
 * round trip of each value type through another spelling of the path, value names that ignore
 * case, short read buffers, keys below open keys, separate hives, and refused handles.
 */
#pragma once

// What every Registry promises. A test file instantiates the suite with its
// implementations: each is a type with a member `registry` whose hives start
// empty.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace plumeta::contract {

template <class Impl>
class RegistryContract : public ::testing::Test {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  // Declared before r so that it is built first, because r binds to its member while the fixture
  // is being constructed.
  Impl impl;
  Registry& r = impl.registry;

  // Returns the handle of the new or existing key. A failure is recorded, but the test goes on
  // with whatever handle the call left, which is 0 if it set none.
  RegKey Create(RegKey root, std::string_view path) {
    RegKey key = 0;
    EXPECT_EQ(r.CreateKey(root, path, "0", key), reg::kSuccess) << path;
    return key;
  }
};

TYPED_TEST_SUITE_P(RegistryContract);

TYPED_TEST_P(RegistryContract, MissingKeysAndValuesAreFileNotFound) {
  // 77 is a marker value: a failed OpenKey must leave the out handle exactly as it was.
  RegKey key = 77;
  EXPECT_EQ(this->r.OpenKey(kHkeyLocalMachine, "SOFTWARE\\\\Nobody", key), reg::kFileNotFound);
  EXPECT_EQ(key, 77u);
  const RegKey made = this->Create(kHkeyLocalMachine, "SOFTWARE\\\\Somebody");
  RegValueInfo info;
  std::uint32_t type = 0;
  typename TestFixture::Bytes data;
  // The key exists, so these two calls test a missing value rather than a missing key.
  EXPECT_EQ(this->r.QueryValueInfo(made, "Missing", info), reg::kFileNotFound);
  EXPECT_EQ(this->r.ReadValue(made, "Missing", 100, type, data), reg::kFileNotFound);
  EXPECT_EQ(this->r.CloseKey(made), reg::kSuccess);
}

TYPED_TEST_P(RegistryContract, EveryValueTypeReadsBackAsWritten) {
  using Bytes = typename TestFixture::Bytes;
  // Each data size counts the terminating zeros: Text is 5 bytes, Empty is 1, and Multi is 5 with
  // its double end. The last case uses the empty name.
  const struct {
    const char* name;
    std::uint32_t type;
    Bytes data;
  } cases[] = {
      {"Text", reg::kSz, {'2', '8', '9', '5', 0}},
      {"Empty", reg::kSz, {0}},
      {"Number", reg::kDword, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"Bytes", reg::kBinary, {0x41, 0x00, 0x42, 0x00, 0x43, 0x00}},
      {"Expand", reg::kExpandSz, {'%', 'T', '%', 0}},
      {"Multi", reg::kMultiSz, {'a', 0, 'b', 0, 0}},
      {"", reg::kSz, {'d', 0}},
  };
  RegKey key = this->Create(kHkeyCurrentUser, "SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties");
  for (const auto& c : cases)
    EXPECT_EQ(this->r.WriteValue(key, c.name, c.type, c.data), reg::kSuccess) << c.name;
  // Closing and then reopening shows that the values belong to the key, not to the handle that
  // wrote them.
  EXPECT_EQ(this->r.CloseKey(key), reg::kSuccess);

  // Another spelling of the same path: other case, single separators.
  ASSERT_EQ(this->r.OpenKey(kHkeyCurrentUser, "software\\TAVEX\\plumetazevdevice2018\\properties", key),
            reg::kSuccess);
  for (const auto& c : cases) {
    RegValueInfo info;
    ASSERT_EQ(this->r.QueryValueInfo(key, c.name, info), reg::kSuccess) << c.name;
    EXPECT_EQ(info.type, c.type) << c.name;
    // The reported size is the exact byte count that was written, terminators included, so it can
    // be passed straight to ReadValue as the limit.
    EXPECT_EQ(info.size, c.data.size()) << c.name;
    std::uint32_t type = 0;
    Bytes data;
    ASSERT_EQ(this->r.ReadValue(key, c.name, info.size, type, data), reg::kSuccess) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
  EXPECT_EQ(this->r.CloseKey(key), reg::kSuccess);
}

TYPED_TEST_P(RegistryContract, ValueNamesCompareWithoutCaseAndWritesReplace) {
  using Bytes = typename TestFixture::Bytes;
  const RegKey key = this->Create(kHkeyLocalMachine, "A");
  EXPECT_EQ(this->r.WriteValue(key, "Border", reg::kSz, {'1', 0}), reg::kSuccess);
  // This is the same name in other case, so the write replaces both type and data instead of
  // adding a second value.
  EXPECT_EQ(this->r.WriteValue(key, "BORDER", reg::kDword, {7, 0, 0, 0}), reg::kSuccess);
  std::uint32_t type = 0;
  Bytes data;
  ASSERT_EQ(this->r.ReadValue(key, "border", 4, type, data), reg::kSuccess);
  EXPECT_EQ(type, reg::kDword);
  EXPECT_EQ(data, (Bytes{7, 0, 0, 0}));
}

TYPED_TEST_P(RegistryContract, ASmallBufferGetsMoreDataAndKeepsItsBytes) {
  using Bytes = typename TestFixture::Bytes;
  const RegKey key = this->Create(kHkeyLocalMachine, "A");
  ASSERT_EQ(this->r.WriteValue(key, "Long", reg::kSz, {'a', 'b', 'c', 0}), reg::kSuccess);
  std::uint32_t type = 0;
  // The braces make a single byte with value 9, which must survive the failed read unchanged.
  Bytes data{9};
  // A limit of 3 is one short of the 4 stored bytes, so the call reports kMoreData but still fills
  // in the type.
  EXPECT_EQ(this->r.ReadValue(key, "Long", 3, type, data), reg::kMoreData);
  EXPECT_EQ(type, reg::kSz);
  EXPECT_EQ(data, Bytes{9});
}

TYPED_TEST_P(RegistryContract, KeysOpenBelowOpenKeysAndHivesAreSeparate) {
  const RegKey outer = this->Create(kHkeyLocalMachine, "SOFTWARE\\\\Tavex");
  // Inner is created relative to the open key outer, and is then reached by its full path from the
  // root.
  const RegKey inner = this->Create(outer, "Inner");
  ASSERT_EQ(this->r.WriteValue(inner, "v", reg::kSz, {'x', 0}), reg::kSuccess);
  RegKey again = 0;
  ASSERT_EQ(this->r.OpenKey(kHkeyLocalMachine, "SOFTWARE\\\\Tavex\\\\Inner", again), reg::kSuccess);
  RegValueInfo info;
  EXPECT_EQ(this->r.QueryValueInfo(again, "v", info), reg::kSuccess);
  RegKey other = 0;
  // The same path under the other hive must not exist.
  EXPECT_EQ(this->r.OpenKey(kHkeyCurrentUser, "SOFTWARE\\\\Tavex\\\\Inner", other), reg::kFileNotFound);
  // Creating an existing key keeps its values.
  const RegKey recreated = this->Create(kHkeyLocalMachine, "SOFTWARE\\\\Tavex\\\\Inner");
  EXPECT_EQ(this->r.QueryValueInfo(recreated, "v", info), reg::kSuccess);
  // Each of the four handles is distinct, recreated included, and each closes once with success.
  for (RegKey k : {outer, inner, again, recreated}) EXPECT_EQ(this->r.CloseKey(k), reg::kSuccess);
}

TYPED_TEST_P(RegistryContract, UnknownHandlesAreRefused) {
  // This value was never returned by any call, so every operation must refuse it.
  const RegKey bogus = 0x4242;
  RegKey key = 0;
  RegValueInfo info;
  std::uint32_t type = 0;
  typename TestFixture::Bytes data;
  EXPECT_EQ(this->r.OpenKey(bogus, "X", key), reg::kInvalidHandle);
  EXPECT_EQ(this->r.CreateKey(bogus, "X", "0", key), reg::kInvalidHandle);
  EXPECT_EQ(this->r.QueryValueInfo(bogus, "v", info), reg::kInvalidHandle);
  EXPECT_EQ(this->r.ReadValue(bogus, "v", 10, type, data), reg::kInvalidHandle);
  EXPECT_EQ(this->r.WriteValue(bogus, "v", reg::kSz, {0}), reg::kInvalidHandle);
  EXPECT_EQ(this->r.CloseKey(bogus), reg::kInvalidHandle);
  // A closed handle is unknown too; closing a root key does nothing.
  const RegKey made = this->Create(kHkeyLocalMachine, "A");
  EXPECT_EQ(this->r.CloseKey(made), reg::kSuccess);
  // A second close of the same handle is refused.
  EXPECT_EQ(this->r.CloseKey(made), reg::kInvalidHandle);
  EXPECT_EQ(this->r.CloseKey(kHkeyLocalMachine), reg::kSuccess);
}

// Every TYPED_TEST_P above must be listed here; gtest reports a registered suite whose list and
// tests disagree.
REGISTER_TYPED_TEST_SUITE_P(RegistryContract, MissingKeysAndValuesAreFileNotFound,
                            EveryValueTypeReadsBackAsWritten, ValueNamesCompareWithoutCaseAndWritesReplace,
                            ASmallBufferGetsMoreDataAndKeepsItsBytes,
                            KeysOpenBelowOpenKeysAndHivesAreSeparate, UnknownHandlesAreRefused);

}  // namespace plumeta::contract
