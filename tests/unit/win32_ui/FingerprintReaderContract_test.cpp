// The fingerprint reader suite against the reader a Windows program creates by
// its ProgID: the simulated reader on the machine's file system, its finger a
// BMP file in the temporary folder.
#include "contract/FingerprintReaderContract.h"

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32Services.h"
#include "adapters/win32/pad/Win32ObjectFactory.h"
#include "fakes/FakeIniFile.h"

namespace plumeta::contract {
namespace {

struct Win32FactoryMaker {
  Win32FactoryMaker() {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    path = std::wstring(folder) + L"plumeta-finger-" + std::to_wstring(::GetCurrentProcessId()) + L".bmp";
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(kFingerprintBytes.data()),
              static_cast<std::streamsize>(kFingerprintBytes.size()));
  }
  ~Win32FactoryMaker() { ::DeleteFileW(path.c_str()); }

  std::shared_ptr<FingerprintReader> Make() {
    if (factory == nullptr) {
      pad::win32::Win32ObjectFactory::Options o;
      o.show_pad_window = false;
      o.fingerprint_bmp = ToUtf8(adapters::FromWide(path));
      factory = std::make_unique<pad::win32::Win32ObjectFactory>(ini, services.files, services.clock, o);
    }
    return std::dynamic_pointer_cast<FingerprintReader>(factory->CreateObject(kFingerprintReaderProgId));
  }

  std::wstring path;
  adapters::Win32Services services{u"test"};
  fakes::FakeIniFile ini;
  std::unique_ptr<pad::win32::Win32ObjectFactory> factory;
};

using Makers = ::testing::Types<Win32FactoryMaker>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FingerprintReaderContract, Makers);

}  // namespace
}  // namespace plumeta::contract
