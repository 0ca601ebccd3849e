// The road of one signing through COM, one build of each revision, with the
// capture window and our pad control in the server under Wine's null display
// driver: the host (this test, early-bound by slot) initializes the device
// with its callback object, detects the pad through the port finder and the
// device table, displays; the signer script writes and taps OK on the LCD;
// the acceptance reaches the host's NewDataNotification by slot, where the
// host fetches the pen data; then the pen data and images by type (the type
// coming back by reference), an image file, a signature file bound to the
// document's hash (loaded back under it, refused under another), and
// Terminate, which removes the image files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "ComRig.h"
#include "TestCallbackObject.h"
#include "adapters/win32/MessagePump.h"
#include "adapters/win32/com/ComGuid.h"
#include "adapters/win32/com/ComInterfaces.h"
#include "adapters/win32/com/ComVariant.h"
#include "helpers/TempFolder.h"

namespace plumeta::testing_support {
namespace {

namespace fs = std::filesystem;
using com::Braced;
using com::GuidOf;

const wchar_t kHash[] = L"a3f1c2d4e5b60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
const wchar_t kOtherHash[] = L"0000c2d4e5b60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
constexpr DWORD kWaitMs = 60000;

// The signer waits, writes one stroke of 60 points in the signing area,
// pauses, then taps the LCD's OK button.
std::string SignerScript() {
  std::string stroke = "stroke lcd";
  for (int i = 0; i < 60; ++i) {
    stroke += " " + std::to_string(70 + 4 * i) + "," +
              std::to_string(120 + static_cast<int>(40 * std::sin(i / 6.0)));
  }
  return "wait 3000\n" + stroke + "\nwait 3000\ntap lcd 10,228 0\n";
}

std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The machine as a setup leaves it for one build: the port finder with our
// D2XX library in the pad control's folder, the device table, the build's
// settings, unattended boxes and the signer script; all of it undone after.
class SigningMachine {
 public:
  explicit SigningMachine(const Edition& e) : e_(e) {
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    pad_folder_ = fs::path(windows) / L"Scrivex";
    fs::create_directories(pad_folder_);
    for (const wchar_t* file : {L"Zolnar.exe", L"d2xx.dll"}) {
      fs::copy_file(BesideThisProgram(file), pad_folder_ / file, fs::copy_options::overwrite_existing);
    }
    const std::string script = folder_.Write("signer.txt", SignerScript());
    SetEnvironmentVariableW(L"PLUMETA_SIGNER_SCRIPT", fs::path(script).wstring().c_str());
    SetEnvironmentVariableW(L"D2XX_DEVICE_TABLE", BesideThisProgram(L"sample-devices.txt").c_str());
    SetEnvironmentVariableW(L"PLUMETA_UNATTENDED", L"1");
    key_ = Wide(e.settings_key);
    for (std::size_t at = key_.find(L"\\\\"); at != std::wstring::npos; at = key_.find(L"\\\\", at + 1)) {
      key_.erase(at, 1);
    }
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    const auto text = [&](const wchar_t* name, const wchar_t* value) {
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                     static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    };
    text(L"LogEnabled", L"1");
    text(L"LCDButtons", L"1");
    const DWORD jpeg = 3;
    RegSetValueExW(key, L"ImageFileFormat", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&jpeg), sizeof jpeg);
    RegCloseKey(key);
    fs::create_directories(L"C:\\Signed");
  }
  ~SigningMachine() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
    for (const wchar_t* name : {L"PLUMETA_SIGNER_SCRIPT", L"D2XX_DEVICE_TABLE", L"PLUMETA_UNATTENDED"}) {
      SetEnvironmentVariableW(name, nullptr);
    }
    std::error_code ignored;
    fs::remove_all(L"C:\\Signed", ignored);
  }

  // The text of the server's log file, when there is exactly one.
  static std::string LogText() {
    std::vector<fs::path> logs;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(L"C:\\Tavex\\Temp", ignored)) {
      const std::wstring name = entry.path().filename().wstring();
      if (name.starts_with(L"Plumeta") && name.ends_with(L".log")) logs.push_back(entry.path());
    }
    return logs.size() == 1 ? ReadAll(logs[0]) : std::string();
  }
  static void RemoveLogs() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(L"C:\\Tavex\\Temp", ignored)) {
      const std::wstring name = entry.path().filename().wstring();
      if (name.starts_with(L"Plumeta") && name.ends_with(L".log")) fs::remove(entry.path(), ignored);
    }
  }

 private:
  const Edition& e_;
  TempFolder folder_;
  fs::path pad_folder_;
  std::wstring key_;
};

// GetSigData of a type: the text, and the type as it came back.
std::pair<std::wstring, LONG> SigData(com::IHostInterfaceSlots* device, LONG type, LONG x = 0, LONG y = 0) {
  BSTR result = nullptr;
  const HRESULT hr = device->GetSigData(&type, x, y, &result);
  std::wstring text = SUCCEEDED(hr) ? Text(result) : L"FAILED";
  SysFreeString(result);
  return {text, type};
}

// Whether a call succeeded and answered True; `value` is read once the call is made.
bool Yes(HRESULT hr, const VARIANT_BOOL& value) { return SUCCEEDED(hr) && value != VARIANT_FALSE; }

class WholeSigningTest : public ::testing::TestWithParam<const Edition*> {};

TEST_P(WholeSigningTest, OneSigningThroughCom) {
  const Edition& e = *GetParam();
  const std::wstring program = ServerProgram(e);
  const std::wstring file_name = Wide(e.deliverable) + L".exe";
  SigningMachine machine(e);
  SigningMachine::RemoveLogs();
  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /regserver"), 0);

  com::IHostInterfaceSlots* device = nullptr;
  ASSERT_EQ(CoCreateInstance(GuidOf(e.clsid), nullptr, CLSCTX_LOCAL_SERVER, GuidOf(e.interface_iid),
                             reinterpret_cast<void**>(&device)),
            S_OK);
  std::vector<std::string> calls;
  std::wstring fetched_inside;
  auto* host =
      new TestCallbackObject(GuidOf(e.callback_iid), [&](const std::string& call) { calls.push_back(call); });
  // The host fetches the pen data inside its NewDataNotification.
  host->actions["NewDataNotification"] = [&] { fetched_inside = SigData(device, 1).first; };

  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_TRUE(Yes(device->Initialize(host, &ok), ok));
  ASSERT_TRUE(Yes(device->DetectDevice(&ok), ok));
  EXPECT_TRUE(Yes(device->AcceptsDisplayContent(&ok), ok));
  BSTR content = SysAllocString(L"I agree.");
  EXPECT_EQ(device->SetDisplayContent(&content), S_OK);
  SysFreeString(content);
  BSTR annotation = SysAllocString(L"road test");
  EXPECT_EQ(device->SetAnnotation(annotation), S_OK);
  SysFreeString(annotation);
  ASSERT_TRUE(Yes(device->Display(&ok), ok));

  // The host polls while the signer writes, until the window tells it it closes.
  bool new_data = false;
  const ULONGLONG end = GetTickCount64() + kWaitMs;
  while (GetTickCount64() < end &&
         std::find(calls.begin(), calls.end(), "DisplayClosing(False)") == calls.end()) {
    if (Yes(device->NewDataCheck(&ok), ok)) new_data = true;
    adapters::DispatchMessagesFor(200);
  }
  EXPECT_TRUE(new_data) << "the stroke was new data";
  std::vector<std::string> told;
  for (const std::string& c : calls) {
    if (c != "NextSignatureEnabled" && c != "PreviousSignatureEnabled") told.push_back(c);
  }
  EXPECT_EQ(told, (std::vector<std::string>{"NewDataNotification", "DisplayClosing(False)"}));

  const auto [pen, pen_type] = SigData(device, 1);
  EXPECT_TRUE(pen.starts_with(L"PZ1;")) << Narrow(pen);
  EXPECT_EQ(fetched_inside, pen);
  EXPECT_EQ(pen_type, 1);
  // A base64 BMP (type 3), its type coming back.
  const auto [image, image_type] = SigData(device, 3, 600, 200);
  EXPECT_EQ(image_type, 3);
  EXPECT_TRUE(image.starts_with(L"Qk")) << "a BMP's first bytes in base64";
  // The short key (type 5).
  const auto [five, five_type] = SigData(device, 5, 600, 200);
  EXPECT_EQ(five_type, 5);
  EXPECT_EQ(five.size(), 16u) << Narrow(five);

  // An image file named after the user and the time, in the chosen format (JPEG).
  BSTR name = nullptr;
  ASSERT_EQ(device->GetImage(600, 200, &name), S_OK);
  const std::wstring image_file = Text(name);
  SysFreeString(name);
  EXPECT_TRUE(std::regex_match(Narrow(image_file), std::regex(R"(^C:\\Tavex\\Temp\\.+_\d{17}\.jpg$)")))
      << Narrow(image_file);
  EXPECT_TRUE(ReadAll(image_file).starts_with("\xFF\xD8")) << "a JPEG file";

  // A signature file bound to the hash: loaded back under it, refused under another.
  const auto bstr = [](const wchar_t* text) { return SysAllocString(text); };
  BSTR pen_text = SysAllocStringLen(pen.data(), static_cast<UINT>(pen.size()));
  BSTR hash = bstr(kHash), other = bstr(kOtherHash), sig = bstr(L"C:\\Signed\\road.sig");
  EXPECT_TRUE(Yes(device->SetSigData(1, pen_text, hash, &ok), ok));
  EXPECT_TRUE(Yes(device->SaveSigData(sig, hash, &ok), ok));
  EXPECT_TRUE(ReadAll(L"C:\\Signed\\road.sig").starts_with("PZSIG"));
  EXPECT_TRUE(SUCCEEDED(device->SetSigData(2, sig, other, &ok)));
  EXPECT_EQ(ok, VARIANT_FALSE) << "refused under another hash";
  EXPECT_TRUE(Yes(device->SetSigData(2, sig, hash, &ok), ok));
  EXPECT_EQ(SigData(device, 1).first, pen);
  for (BSTR b : {pen_text, hash, other, sig}) SysFreeString(b);

  // Terminate removes the image files; the signature file stays; the last release ends the server.
  EXPECT_EQ(device->Terminate(), S_OK);
  EXPECT_FALSE(fs::exists(image_file));
  EXPECT_TRUE(fs::exists(L"C:\\Signed\\road.sig"));
  device->Release();
  host->Release();
  EXPECT_TRUE(WaitUntilNoProcess(file_name, 15000));
  EXPECT_EQ(RunProgram(L"\"" + program + L"\" /unregserver"), 0);

  const std::string log = SigningMachine::LogText();
  const std::string version = ToUtf8(e.Version());
  for (const std::string& line :
       {">Initialize Plumeta V" + version, std::string("  <Initialize=True"),
        std::string("  <DetectDevice=True"), std::string(">Terminate"), std::string("  <Terminate")}) {
    EXPECT_NE(log.find(line + "\r\n"), std::string::npos) << line << "\n" << log;
  }
}

// The reference host plumeta-host.exe runs the road on a registered build and
// leaves its files in the folder it is given.
class ReferenceHostTest : public ::testing::TestWithParam<const Edition*> {};

TEST_P(ReferenceHostTest, SignsAndLeavesItsFiles) {
  const Edition& e = *GetParam();
  const std::wstring program = ServerProgram(e);
  SigningMachine machine(e);
  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /regserver"), 0);
  TempFolder out;
  const std::wstring stem = Wide(e.deliverable);
  EXPECT_EQ(RunProgram(L"\"" + BesideThisProgram(L"plumeta-host.exe") + L"\" --build " + stem +
                           L" --timeout 60 --out \"" + out.Path().wstring() + L"\"",
                       120000),
            0);
  EXPECT_TRUE(ReadAll(out.Path() / (stem + L".pen.txt")).starts_with("PZ1;"));
  EXPECT_TRUE(ReadAll(out.Path() / (stem + L".sig")).starts_with("PZSIG"));
  EXPECT_TRUE(ReadAll(out.Path() / (stem + L".jpg")).starts_with("\xFF\xD8"));
  EXPECT_TRUE(WaitUntilNoProcess(stem + L".exe", 15000));
  EXPECT_EQ(RunProgram(L"\"" + program + L"\" /unregserver"), 0);
}

INSTANTIATE_TEST_SUITE_P(OneOfEachRevision, ReferenceHostTest,
                         ::testing::Values(&editions::k2015, &editions::k2017_2),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           return std::string(info.param->deliverable.begin(), info.param->deliverable.end());
                         });

// The host lets go of the device inside its NewDataNotification: the
// server's handler runs on over a device it still holds, then the last
// release ends the server.
TEST(WholeSigning, AHostReleasesTheDeviceInsideACallback) {
  const Edition& e = editions::k2018_2;
  const std::wstring program = ServerProgram(e);
  const std::wstring file_name = Wide(e.deliverable) + L".exe";
  SigningMachine machine(e);
  SigningMachine::RemoveLogs();
  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /regserver"), 0);

  com::IHostInterfaceSlots* device = nullptr;
  ASSERT_EQ(CoCreateInstance(GuidOf(e.clsid), nullptr, CLSCTX_LOCAL_SERVER, GuidOf(e.interface_iid),
                             reinterpret_cast<void**>(&device)),
            S_OK);
  std::vector<std::string> calls;
  auto* host =
      new TestCallbackObject(GuidOf(e.callback_iid), [&](const std::string& call) { calls.push_back(call); });
  host->actions["NewDataNotification"] = [&] {
    device->Release();
    device = nullptr;
  };
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_TRUE(Yes(device->Initialize(host, &ok), ok));
  ASSERT_TRUE(Yes(device->DetectDevice(&ok), ok));
  ASSERT_TRUE(Yes(device->Display(&ok), ok));
  const ULONGLONG end = GetTickCount64() + kWaitMs;
  while (device && GetTickCount64() < end) {
    device->NewDataCheck(&ok);
    adapters::DispatchMessagesFor(200);
  }
  ASSERT_EQ(device, nullptr) << "the signer accepted";
  EXPECT_TRUE(WaitUntilNoProcess(file_name, 15000)) << "the last release ends the server";
  host->Release();
  EXPECT_EQ(RunProgram(L"\"" + program + L"\" /unregserver"), 0);
  const std::string log = SigningMachine::LogText();
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(OneOfEachRevision, WholeSigningTest,
                         ::testing::Values(&editions::k2014, &editions::k2018_2),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           return std::string(info.param->deliverable.begin(), info.param->deliverable.end());
                         });

}  // namespace
}  // namespace plumeta::testing_support
