/*
 * Wraps the core PadObjectFactory for Windows: reads its options from environment variables and
 * gives the core a poster and GDI fonts as its control seams. It then hooks two core events. The
 * signer script player starts when the virtual pad is first opened. The pad's window is made on
 * the first hosted control when show_pad_window is set. The destructor clears the first-open hook
 * because that hook holds a raw pointer to player_, which is destroyed before core_ and its
 * device.
 */
#include "adapters/win32/pad/Win32ObjectFactory.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32Poster.h"
#include "adapters/win32/pad/Win32Fonts.h"

namespace plumeta::pad::win32 {
namespace {

// An environment variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name) {
  // With a null buffer the call returns the size needed including the terminating null; 0 means
  // the variable is not set.
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  // On success the second call returns the length without the null, so the terminator is trimmed;
  // if the value grew between the calls the call returns a size at least as large and the value
  // becomes empty.
  value.resize(length < size ? length : 0);
  return value;
}

std::string Utf8(const std::wstring& text) { return ToUtf8(adapters::FromWide(text)); }

}  // namespace

Win32ObjectFactory::Options Win32ObjectFactory::OptionsFromEnvironment() {
  Options o;
  o.notes = &std::cerr;
  if (const std::wstring ini = Environment(L"PLUMETA_PAD_INI"); !ini.empty()) o.ini_path = Utf8(ini);
  // On Windows the INI path is the file's own path.
  o.ini_host_path = o.ini_path;
  o.fingerprint_bmp = Utf8(Environment(L"PLUMETA_FINGERPRINT_BMP"));
  // An empty or unset PLUMETA_SIGNER_SCRIPT reads no script, so no player is made.
  if (const std::wstring script = Environment(L"PLUMETA_SIGNER_SCRIPT"); !script.empty()) {
    std::ifstream in(std::filesystem::path(script), std::ios::binary);
    o.ReadSignerScript(in, Utf8(script));
  }
  return o;
}

Win32ObjectFactory::Win32ObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, Options options)
    : show_pad_window_(options.show_pad_window),
      core_(ini, files, clock,
            ControlSeams{std::make_shared<adapters::Win32Poster>(),
                         std::make_shared<Win32Fonts>(options.notes != nullptr ? options.notes : &std::cerr)},
            std::move(options)) {
  if (const auto& timeline = core_.SignerTimeline()) {
    player_ = std::make_unique<SignerScriptPlayer>(core_.Device(), *timeline);
    core_.Device().SetOnFirstOpen([player = player_.get()] { player->Start(); });
  }
  core_.OnHostedControl([this](ScrivexControl&) {
    // Only the first hosted control makes and shows the window; later ones find window_ already
    // set.
    if (show_pad_window_ && !window_) {
      window_ = std::make_unique<VirtualPadWindow>(core_.Device());
      window_->Show();
    }
  });
}

Win32ObjectFactory::~Win32ObjectFactory() { core_.Device().SetOnFirstOpen(nullptr); }

}  // namespace plumeta::pad::win32
