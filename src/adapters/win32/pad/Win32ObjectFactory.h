#pragma once

#include <memory>
#include <string>

#include "adapters/win32/pad/SignerScriptPlayer.h"
#include "adapters/win32/pad/VirtualPadWindow.h"
#include "pad/PadObjectFactory.h"
#include "pad/ScrivexControl.h"
#include "pad/VirtualPadDevice.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/ObjectFactory.h"

namespace plumeta::pad::win32 {

// Our pad controls on Windows: the core's factory (PadObjectFactory: the
// ProgIDs, the virtual pad from the INI file, the signer script, the
// simulated fingerprint reader) with a poster to the message loop and GDI
// fonts, the virtual pad's window (shown when the first hosted control is
// made) and the signer script's player on the message loop's timers. Made and
// used on the thread of the message loop.
class Win32ObjectFactory : public ObjectFactory {
 public:
  struct Options : PadObjectFactory::Options {
    // Whether the virtual pad shows its window.
    bool show_pad_window = true;
  };

  // Reads the options from the environment: PLUMETA_PAD_INI (another INI
  // file, a Windows path), PLUMETA_SIGNER_SCRIPT (the file of a signer
  // script, read here; a file that cannot be read is noted and ignored) and
  // PLUMETA_FINGERPRINT_BMP (the fingerprint reader's BMP file). Notes go to
  // stderr.
  static Options OptionsFromEnvironment();

  Win32ObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, Options options);
  ~Win32ObjectFactory() override;

  ObjectRef CreateObject(StringView prog_id) override { return core_.CreateObject(prog_id); }

  // A window-less control: renders, exports, bound to no pad.
  std::shared_ptr<ScrivexControl> CreateWindowlessControl() { return core_.CreateWindowlessControl(); }
  // The control a window hosts: bound to the virtual pad; the first one shows the pad's window.
  std::shared_ptr<ScrivexControl> CreateHostedControl() { return core_.CreateHostedControl(); }

  // The virtual pad (made with the factory from the INI file).
  VirtualPadDevice& Device() { return core_.Device(); }
  // The scripted signer, or null when there is no (valid) script.
  SignerScriptPlayer* Player() { return player_.get(); }
  // The pad's window, once shown.
  VirtualPadWindow* Window() { return window_.get(); }

 private:
  bool show_pad_window_;
  PadObjectFactory core_;
  std::unique_ptr<SignerScriptPlayer> player_;
  std::unique_ptr<VirtualPadWindow> window_;
};

}  // namespace plumeta::pad::win32
