#pragma once

#include <memory>
#include <string>

#include "adapters/qt/pad/SignerScriptPlayer.h"
#include "adapters/qt/pad/VirtualPadWindow.h"
#include "pad/PadObjectFactory.h"
#include "pad/ScrivexControl.h"
#include "pad/VirtualPadDevice.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/ObjectFactory.h"

namespace plumeta::pad {

// Our pad controls on Qt: the core's factory (PadObjectFactory: the ProgIDs,
// the virtual pad from the INI file, the signer script) with a Qt poster and
// Qt fonts, the virtual pad's window (shown when the first hosted control is
// made, with a QApplication) and the signer script's player on the event loop.
class LinuxObjectFactory : public ObjectFactory {
 public:
  struct Options : PadObjectFactory::Options {
    // Whether the virtual pad shows its window (needs a QApplication).
    bool show_pad_window = true;
  };

  // Reads the options from the environment: PLUMETA_PAD_INI (another INI
  // path, mapped to a host file below $PLUMETA_ROOT), PLUMETA_SIGNER_SCRIPT
  // (the file of a signer script, read here; a file that cannot be read is
  // noted and ignored) and PLUMETA_FINGERPRINT_BMP (the fingerprint reader's
  // BMP file). Notes go to stderr.
  static Options OptionsFromEnvironment();

  LinuxObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, Options options);
  ~LinuxObjectFactory() override;

  ObjectRef CreateObject(StringView prog_id) override { return core_.CreateObject(prog_id); }

  // A window-less control: renders, exports, bound to no pad.
  std::shared_ptr<ScrivexControl> CreateWindowlessControl() { return core_.CreateWindowlessControl(); }
  // The control a window hosts: bound to the virtual pad; the first one shows the pad's window.
  std::shared_ptr<ScrivexControl> CreateHostedControl() { return core_.CreateHostedControl(); }

  // The virtual pad (made with the factory from the INI file).
  VirtualPadDevice& Device() { return core_.Device(); }
  std::shared_ptr<VirtualPadDevice> SharedDevice() { return core_.SharedDevice(); }
  // The scripted signer, or null when there is no (valid) script.
  SignerScriptPlayer* Player() { return player_.get(); }
  VirtualPadWindow* Window() { return window_.get(); }

 private:
  bool show_pad_window_;
  PadObjectFactory core_;
  std::unique_ptr<SignerScriptPlayer> player_;
  std::unique_ptr<VirtualPadWindow> window_;
};

}  // namespace plumeta::pad
