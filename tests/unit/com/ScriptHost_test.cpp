// A script host drives a server late-bound: CreateObject by ProgID and the
// default interface's one method work; the host interface's methods are out
// of a script's reach (438), as a script host sees only the default interface.

#include <gtest/gtest.h>

#include <string>

#include "ComRig.h"
#include "helpers/TempFolder.h"

namespace plumeta::testing_support {
namespace {

class ScriptHostTest : public ::testing::TestWithParam<const Edition*> {};

TEST_P(ScriptHostTest, CreatesByProgIdAndCallsTheDefaultInterface) {
  const Edition& e = *GetParam();
  const std::wstring program = ServerProgram(e);
  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /regserver"), 0);

  // The script's exit code: the error number of the host interface's method,
  // reached only once creation and the default interface's method went through.
  TempFolder folder;
  const std::string prog_id(e.prog_id.begin(), e.prog_id.end());
  const std::string script = folder.Write("smoke.vbs", "Set device = CreateObject(\"" + prog_id +
                                                           "\")\r\n"
                                                           "device.m_SignCaptureForm_RetriggerNewData\r\n"
                                                           "On Error Resume Next\r\n"
                                                           "device.Terminate\r\n"
                                                           "number = Err.Number\r\n"
                                                           "Set device = Nothing\r\n"
                                                           "WScript.Quit number\r\n");
  EXPECT_EQ(RunProgram(L"cscript.exe //nologo \"" + std::wstring(script.begin(), script.end()) + L"\""), 438);
  EXPECT_TRUE(WaitUntilNoProcess(Wide(e.deliverable) + L".exe", 15000))
      << "the script's release ends the server";
  EXPECT_EQ(RunProgram(L"\"" + program + L"\" /unregserver"), 0);
}

INSTANTIATE_TEST_SUITE_P(OneOfEachRevision, ScriptHostTest,
                         ::testing::Values(&editions::k2015, &editions::k2017_2),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           return std::string(info.param->deliverable.begin(), info.param->deliverable.end());
                         });

}  // namespace
}  // namespace plumeta::testing_support
