// The registry suite against the Windows registry, and what Windows keeps of
// a created key.
#include "contract/RegistryContract.h"

#include <windows.h>

#include <string>

#include "adapters/win32/Win32Registry.h"

namespace plumeta::contract {
namespace {

// Points HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of this process at two
// fresh keys for the lifetime of the object, so that each test starts with
// empty hives and leaves the real ones alone.
class PrivateHives {
 public:
  PrivateHives() {
    static unsigned counter = 0;
    base_ = "Software\\PlumetaTests\\" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(counter++);
    Override(HKEY_LOCAL_MACHINE, "\\HKLM");
    Override(HKEY_CURRENT_USER, "\\HKCU");
  }
  // Overrides are lifted before the delete, so HKEY_CURRENT_USER is the real hive again and
  // RegDeleteTreeA removes base_ together with both private hives.
  ~PrivateHives() {
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str());
  }
  // A copy would lift the same overrides and delete the same tree twice.
  PrivateHives(const PrivateHives&) = delete;
  PrivateHives& operator=(const PrivateHives&) = delete;

 private:
  // The subkey is created under the current HKEY_CURRENT_USER, so its placement depends on the
  // order of calls in the constructor.
  void Override(HKEY root, const char* name) {
    HKEY key = nullptr;
    EXPECT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, (base_ + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegOverridePredefKey(root, key), ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  // The key under the real HKEY_CURRENT_USER that holds both private hives.
  std::string base_;
};

// hives comes before registry, so the overrides exist before the adapter is built, and the adapter
// is destroyed before they are lifted.
struct Win32RegistryImpl {
  PrivateHives hives;
  adapters::Win32Registry registry;
};

using Implementations = ::testing::Types<Win32RegistryImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RegistryContract, Implementations);

// The adapter gets doubled separators, yet the raw open with single ones must find the key.
TEST(Win32Registry, ACreatedKeyKeepsItsClassTextAndTextsAreStoredAsUnicode) {
  PrivateHives hives;
  adapters::Win32Registry registry;
  RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, "SOFTWARE\\\\Tavex\\\\Properties", "0", key),
            reg::kSuccess);
  // The bytes are ANSI, with 0xE9 and a terminator; the raw read expects REG_SZ holding the UTF-16
  // "Café".
  ASSERT_EQ(registry.WriteValue(key, "Name", reg::kSz, {'C', 'a', 'f', 0xE9, 0}), reg::kSuccess);
  EXPECT_EQ(registry.CloseKey(key), reg::kSuccess);

  HKEY raw = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tavex\\Properties", 0, KEY_READ, &raw),
            ERROR_SUCCESS);
  wchar_t key_class[16] = {};
  // The size is counted in characters; on return it holds the class length without the terminator,
  // so the string built from it is exactly "0".
  DWORD class_size = 16;
  EXPECT_EQ(::RegQueryInfoKeyW(raw, key_class, &class_size, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(key_class, class_size), L"0");
  wchar_t text[16] = {};
  // Unlike the class size, this size is in bytes: 16 wide chars give 32.
  DWORD size = sizeof text;
  DWORD type = 0;
  ASSERT_EQ(::RegQueryValueExW(raw, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(text), L"Caf\u00E9");
  ::RegCloseKey(raw);
}

}  // namespace
}  // namespace plumeta::contract
