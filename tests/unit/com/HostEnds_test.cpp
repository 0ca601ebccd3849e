// A host that ends without a word: its process killed while it holds a device
// object it initialized with its callback object. The server finds the host
// gone, ends the object and exits; a later activation starts a fresh server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ComRig.h"
#include "adapters/win32/com/ComGuid.h"
#include "helpers/TempFolder.h"

namespace plumeta::testing_support {
namespace {

using com::Braced;
using com::GuidOf;

// Returns whether the file holds that line within `ms`.
bool WaitForLine(const std::filesystem::path& file, const std::string& wanted, DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  do {
    std::ifstream in{file};
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == wanted) return true;
    }
    Sleep(50);
  } while (GetTickCount64() < end);
  return false;
}

class HostEndsTest : public ::testing::TestWithParam<const Edition*> {};

TEST_P(HostEndsTest, AKilledHostsObjectEndsAndTheServerExits) {
  const Edition& e = *GetParam();
  const std::wstring program = ServerProgram(e);
  const std::wstring file_name = Wide(e.deliverable) + L".exe";
  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /regserver"), 0);

  TempFolder folder;
  const std::filesystem::path log = folder.Path() / "calls.log";
  HANDLE host = StartProgram(L"\"" + BesideThisProgram(L"com_test_host.exe") + L"\" --log \"" +
                             log.wstring() + L"\" --iid " + Braced(e.callback_iid) + L" --create " +
                             Braced(e.clsid) + L" --device-iid " + Braced(e.interface_iid));
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(WaitForLine(log, "created", 30000)) << "the host created and initialized a device object";
  EXPECT_EQ(ProcessCount(file_name), 1);

  TerminateProcess(host, 1);
  WaitForSingleObject(host, 5000);
  CloseHandle(host);
  EXPECT_TRUE(WaitUntilNoProcess(file_name, 30000)) << "the server ends the object of a host that is gone";

  IDispatch* object = nullptr;
  EXPECT_EQ(CoCreateInstance(GuidOf(e.clsid), nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&object)),
            S_OK)
      << "a later activation works";
  if (object) object->Release();
  EXPECT_TRUE(WaitUntilNoProcess(file_name, 15000));
  EXPECT_EQ(RunProgram(L"\"" + program + L"\" /unregserver"), 0);
}

// One build of each revision.
INSTANTIATE_TEST_SUITE_P(OneOfEachRevision, HostEndsTest,
                         ::testing::Values(&editions::k2014, &editions::k2018_2),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           return std::string(info.param->deliverable.begin(), info.param->deliverable.end());
                         });

}  // namespace
}  // namespace plumeta::testing_support
