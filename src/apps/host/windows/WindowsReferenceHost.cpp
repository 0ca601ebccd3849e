/*
 * Runs one signing against a COM local server. Road1 creates the device object, registers a
 * HostCallback, displays the content and annotation, then pumps messages while polling until
 * NewDataNotification arrives or the timeout passes. Run then writes pen data, a base64 image and
 * an image copy under the output directory. It binds the pen data to the document hash, saves the
 * signature file and reloads it, then terminates and releases the device. The exit status is 0
 * only when the signing and every data check pass.
 */
#include "WindowsReferenceHost.h"

#include <objbase.h>
#include <sodium.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "HostCallback.h"
#include "adapters/win32/MessagePump.h"
#include "adapters/win32/WideText.h"
#include "adapters/win32/com/ComGuid.h"
#include "adapters/win32/com/ComInterfaces.h"

namespace plumeta::host {
namespace {

namespace fs = std::filesystem;
using adapters::Utf8;

// A BSTR that frees itself.
struct Bstr {
  // Allocates a new BSTR with an explicit length, so embedded null characters in the text are
  // kept.
  explicit Bstr(const std::wstring& text)
      : value(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr() = default;
  ~Bstr() { SysFreeString(value); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  std::wstring Text() const { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }
  BSTR value = nullptr;
};

// Hashes the UTF-8 bytes of the text with libsodium's SHA-256 and returns 64 lowercase hex digits,
// high nibble first; for example, a digest byte 0xA3 gives "a3".
std::wstring Sha256Hex(const std::wstring& text) {
  const std::string bytes = Utf8(text);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring hex;
  for (unsigned char b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

class Road {
 public:
  Road(const WindowsHostOptions& options, std::FILE* out) : options_(options), out_(out) {}
  // Releases whatever Road1 still holds after an early return. Run nulls device_ after its own
  // Release, so the device is never released twice.
  ~Road() {
    if (device_) device_->Release();
    if (callback_) callback_->Release();
  }

  int Run();

 private:
  void Step(const std::string& name, const std::string& what = {}) {
    std::string line = name;
    if (!what.empty()) {
      // Pads the step name with spaces to 26 columns before the result so results line up; a
      // longer name keeps its length and gets one space.
      line.resize(std::max<std::size_t>(line.size(), 26), ' ');
      line += " " + what;
    }
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
  }
  // Prints a failed call; returns false.
  bool Failed(const std::string& name, HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    Step(name, std::string("FAILED ") + text);
    return false;
  }
  // Prints a Boolean call's result; returns whether it succeeded and answered
  // True. `value` is read once the call has been made.
  bool Answer(const std::string& name, HRESULT hr, const VARIANT_BOOL& value) {
    if (FAILED(hr)) return Failed(name, hr);
    Step(name, value ? "True" : "False");
    return value != VARIANT_FALSE;
  }
  std::wstring SigData(LONG type, LONG width, LONG height, LONG* type_back = nullptr) {
    Bstr result;
    // type goes in by pointer and may be changed by the server. type_back receives the value it
    // holds afterwards, such as the 3 that Run requires.
    const HRESULT hr = device_->GetSigData(&type, width, height, &result.value);
    if (type_back) *type_back = type;
    return SUCCEEDED(hr) ? result.Text() : std::wstring();
  }
  bool Write(const fs::path& file, const std::string& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(stream.flush());
  }
  bool Road1();

  const WindowsHostOptions& options_;
  std::FILE* out_;
  com::IHostInterfaceSlots* device_ = nullptr;
  HostCallback* callback_ = nullptr;
  std::wstring fetched_;
};

bool Road::Road1() {
  const Edition& e = *options_.edition;
  HRESULT hr = CoCreateInstance(com::GuidOf(e.clsid), nullptr, CLSCTX_LOCAL_SERVER,
                                com::GuidOf(e.interface_iid), reinterpret_cast<void**>(&device_));
  if (FAILED(hr)) return Failed("CreateObject " + ToUtf8(e.prog_id), hr);
  Step("CreateObject", ToUtf8(e.prog_id));
  // The callback starts with one reference, which this Road owns and releases in its destructor.
  callback_ = new HostCallback(com::GuidOf(e.callback_iid));
  // Fetches pen data inside NewDataNotification, while the server's call is still in progress, and
  // keeps it in fetched_.
  callback_->on_new_data = [this] { fetched_ = SigData(1, 0, 0); };
  VARIANT_BOOL ok = VARIANT_FALSE;
  hr = device_->Initialize(callback_, &ok);
  if (!Answer("Initialize", hr, ok)) return false;
  hr = device_->DetectDevice(&ok);
  if (!Answer("DetectDevice", hr, ok)) return false;
  hr = device_->AcceptsDisplayContent(&ok);
  if (Answer("AcceptsDisplayContent", hr, ok)) {
    Bstr content(options_.content);
    hr = device_->SetDisplayContent(&content.value);
    if (FAILED(hr)) Failed("DisplayContent", hr);
  }
  Bstr annotation(options_.annotation);
  device_->SetAnnotation(annotation.value);
  hr = device_->Display(&ok);
  if (!Answer("Display", hr, ok)) return false;

  Step("waiting for the signer", std::to_string(options_.timeout_s) + " s at most");
  // The deadline is in milliseconds of tick count; for example, a 120 s timeout gives the current
  // tick plus 120000.
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(options_.timeout_s) * 1000;
  // Each turn polls NewDataCheck, then pumps window messages for 250 ms so a call from the server
  // can be dispatched on this thread. The loop ends at the first NewDataNotification or at the
  // deadline.
  while (!callback_->Called("NewDataNotification") && GetTickCount64() < end) {
    device_->NewDataCheck(&ok);
    adapters::DispatchMessagesFor(250);
  }
  if (!callback_->Called("NewDataNotification")) {
    Step("NewDataNotification", "not within the time");
    return false;
  }
  Step("NewDataNotification", "pen data fetched inside: " + std::to_string(fetched_.size()) + " characters");
  // Pumps messages for another 500 ms so any further calls from the server are dispatched before
  // Run makes its own calls.
  adapters::DispatchMessagesFor(500);
  return true;
}

int Road::Run() {
  const Edition& e = *options_.edition;
  const bool signed_ok = Road1();
  bool files_ok = false;
  fs::path pen_file, image_copy, signature_file;
  std::wstring image_file;
  if (signed_ok) {
    std::error_code ec;
    fs::create_directories(options_.out, ec);
    // An empty document_hash option falls back to the SHA-256 of the displayed content.
    const std::wstring hash =
        options_.document_hash.empty() ? Sha256Hex(options_.content) : options_.document_hash;
    const std::wstring stem = std::wstring(e.deliverable.begin(), e.deliverable.end());
    const std::wstring pen = SigData(1, 0, 0);
    Step("GetSigData 1", std::to_string(pen.size()) + " characters");
    pen_file = options_.out / (stem + L".pen.txt");
    Write(pen_file, Utf8(pen));
    LONG type = 0;
    // Type 3 asks for a base64 image of 600 by 200; the type the server leaves behind must still
    // be 3 for files_ok.
    const std::wstring base64 = SigData(3, 600, 200, &type);
    Step("GetSigData 3", std::to_string(base64.size()) + " characters, type " + std::to_string(type));
    Bstr name;
    if (SUCCEEDED(device_->GetImage(600, 200, &name.value))) image_file = name.Text();
    Step("GetImage", Utf8(image_file));
    if (!image_file.empty()) {
      image_copy = options_.out / (stem + fs::path(image_file).extension().wstring());
      fs::copy_file(image_file, image_copy, fs::copy_options::overwrite_existing, ec);
    }
    signature_file = options_.out / (stem + L".sig");
    Bstr pen_text(pen), hash_text(hash), sig(signature_file.wstring()),
        other(std::wstring(hash.size(), L'0'));
    VARIANT_BOOL ok = VARIANT_FALSE;
    const bool bound =
        Answer("SetSigData 1", device_->SetSigData(1, pen_text.value, hash_text.value, &ok), ok);
    const bool saved = Answer("SaveSigData", device_->SaveSigData(sig.value, hash_text.value, &ok), ok);
    // Success here means the server answered False. The file must be refused when given "other", a
    // run of '0' digits as long as the real hash.
    const bool refused =
        !Answer("SetSigData 2 (other hash)", device_->SetSigData(2, sig.value, other.value, &ok), ok);
    const bool loaded = Answer("SetSigData 2", device_->SetSigData(2, sig.value, hash_text.value, &ok), ok);
    // Pen data fetched again after the reload must equal the text that was exported.
    const bool same = SigData(1, 0, 0) == pen;
    Step("pen data loaded back", same ? "the same" : "DIFFERENT");
    files_ok = !pen.empty() && !base64.empty() && type == 3 && bound && saved && refused && loaded && same;
  }
  // Terminate and Release run whenever the object was created, whether or not the signing went
  // through.
  if (device_) {
    device_->Terminate();
    Step("Terminate");
    device_->Release();
    device_ = nullptr;
    Step("Release");
  }
  if (signed_ok) {
    Step("pen data", Utf8(pen_file.wstring()));
    Step("image", Utf8(image_copy.wstring()));
    Step("signature file", Utf8(signature_file.wstring()));
  }
  const bool done = signed_ok && files_ok;
  Step(done ? "signed" : "not signed");
  return done ? 0 : 1;
}

}  // namespace

int RunSigning(const WindowsHostOptions& options, std::FILE* out) {
  if (sodium_init() < 0) return 1;
  Road road(options, out);
  return road.Run();
}

}  // namespace plumeta::host
