// The SignatureHost contract for the COM proxy (ComSignatureHost): a host's
// callback object served by another process (com_test_host) and reached
// through COM's own marshaling, as a server reaches its host's.

#include "contract/SignatureHostContract.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ComRig.h"
#include "TestCallbackObject.h"
#include "adapters/win32/com/ComGuid.h"
#include "adapters/win32/com/ComSignatureHost.h"
#include "helpers/TempFolder.h"

namespace plumeta::testing_support {
namespace {

// The 2018 editions' callback interface.
const Edition& kEdition = editions::k2018_2;

// Writes a marshaled reference to an object into a file.
bool WriteReference(IUnknown* object, const IID& iid, const std::wstring& file) {
  // The reference is marshaled into a memory stream that frees its HGLOBAL on its last Release,
  // and the bytes are then copied to a file for another process to unmarshal. MSHLFLAGS_NORMAL
  // means it can be unmarshaled once. The file is written even when marshaling fails; the return
  // value reports marshaling alone.
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  const bool marshaled =
      SUCCEEDED(CoMarshalInterface(stream, iid, object, MSHCTX_LOCAL, nullptr, MSHLFLAGS_NORMAL));
  HGLOBAL memory = nullptr;
  GetHGlobalFromStream(stream, &memory);
  STATSTG stat{};
  // The HGLOBAL can be larger than the data, so the stream's own size decides how many bytes go to
  // the file.
  stream->Stat(&stat, STATFLAG_NONAME);
  {
    std::ofstream out(std::filesystem::path(file), std::ios::binary);
    out.write(static_cast<const char*>(GlobalLock(memory)),
              static_cast<std::streamsize>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
  }
  stream->Release();
  return marshaled;
}

// Reads a marshaled reference back, waiting up to `ms` for the file.
void* ReadReference(const std::wstring& file, const IID& iid, DWORD ms) {
  // It polls for the file every 20 ms and returns null once `ms` has passed.
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() >= end) return nullptr;
    Sleep(20);
  }
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  LARGE_INTEGER zero{};
  // Write leaves the position at the end, and CoUnmarshalInterface reads from the current
  // position, so the stream is rewound first.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  void* out = nullptr;
  CoUnmarshalInterface(stream, iid, &out);
  stream->Release();
  return out;
}

// The rig that SignatureHostContract runs against. Fail, CallBackDuring, Disconnect and Slow only
// append options, so they take effect only when called before the first Host(). Host starts the
// host process once and caches the proxy for every later call.
class ComHostRig {
 public:
  // The proxy is reset and the caller released only after the host process has ended. Terminating
  // a process that Leave already ended changes nothing.
  ~ComHostRig() {
    // The host first: a host still asleep in a callback would hold up the proxy's release.
    if (host_process_) {
      TerminateProcess(host_process_, 1);
      WaitForSingleObject(host_process_, 5000);
      CloseHandle(host_process_);
    }
    proxy_.reset();
    if (caller_) caller_->Release();
  }

  // It starts com_test_host, waits up to 30 s for the callback reference the host writes to
  // host.ref, and wraps it in a ComSignatureHost. The reference from unmarshaling is released once
  // the proxy has been built with it.
  SignatureHostRef Host() {
    if (proxy_) return proxy_;
    const std::wstring ref = folder_.Path().wstring() + L"\\host.ref";
    std::wstring line = L"\"" + BesideThisProgram(L"com_test_host.exe") + L"\" --ref \"" + ref +
                        L"\" --log \"" + Log() + L"\" --iid " + com::Braced(kEdition.callback_iid) + options_;
    // The caller object is handed to the host as a marshaled reference, so the host can call back
    // into this process while it is inside a callback.
    if (caller_) {
      const std::wstring caller_ref = folder_.Path().wstring() + L"\\caller.ref";
      EXPECT_TRUE(WriteReference(caller_, com::GuidOf(kEdition.callback_iid), caller_ref));
      line += L" --caller \"" + caller_ref + L"\"";
    }
    host_process_ = StartProgram(line);
    EXPECT_NE(host_process_, nullptr);
    auto* host =
        static_cast<com::ISignatureHostSlots*>(ReadReference(ref, com::GuidOf(kEdition.callback_iid), 30000));
    EXPECT_NE(host, nullptr) << "the host wrote its callback object's reference";
    if (!host) return nullptr;
    proxy_ = std::make_shared<com::ComSignatureHost>(host, com::GuidOf(kEdition.callback_iid), timeout_ms_);
    host->Release();
    return proxy_;
  }

  // It reads the host's call log one line per call, stripping the carriage return of CRLF line
  // ends.
  std::vector<std::string> Calls() {
    std::ifstream in{std::filesystem::path(Log())};
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  int CalledBack() const { return called_back_; }

  void Fail(const std::string& name, std::int32_t number) {
    options_ += L" --fail " + Wide(name) + L"=" + std::to_wstring(number);
  }
  // The rig holds the object's first reference and releases it in the destructor. Every callback
  // the host makes into it bumps called_back_.
  void CallBackDuring(const std::string& name) {
    caller_ = new TestCallbackObject(com::GuidOf(kEdition.callback_iid),
                                     [this](const std::string&) { ++called_back_; });
    options_ += L" --call-back " + Wide(name);
  }
  void Disconnect() { options_ += L" --disconnect"; }
  void Slow(const std::string& name) {
    // The host sleeps 60 s in that call while the proxy gives up after 1 s, so the contract sees a
    // timeout.
    options_ += L" --slow " + Wide(name) + L"=60000";
    timeout_ms_ = 1000;
  }
  // This ends the host but keeps its handle, which the destructor closes.
  void Leave() {
    TerminateProcess(host_process_, 1);
    WaitForSingleObject(host_process_, 5000);
  }

 private:
  static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
  std::wstring Log() const { return folder_.Path().wstring() + L"\\calls.log"; }

  TempFolder folder_;
  std::wstring options_;
  int timeout_ms_ = 30000;
  HANDLE host_process_ = nullptr;
  TestCallbackObject* caller_ = nullptr;
  int called_back_ = 0;
  std::shared_ptr<com::ComSignatureHost> proxy_;
};

}  // namespace
}  // namespace plumeta::testing_support

namespace plumeta::contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Com, SignatureHostContract, testing_support::ComHostRig);
}  // namespace plumeta::contract
