#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "pad/PadModel.h"
#include "pad/ScrivexControl.h"
#include "adapters/qt/pad/SignerScriptPlayer.h"
#include "pad/VirtualPadDevice.h"
#include "adapters/qt/pad/VirtualPadWindow.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/ObjectFactory.h"

namespace plumeta::pad {

// Creates our pad controls by ProgID (case ignored, as COM ProgIDs are):
// "SCRIVEX.ScrivexCtrl.1" (the same as "Scrivex.SCRIVEXCTRL.1") gives a
// window-less control, "SCRIVEXLib.Scrivex" the control a window hosts, bound
// to the process's one virtual pad; "Dactyq" the simulated fingerprint reader,
// when one is configured. Any other ProgID (and "Dactyq" without a reader)
// goes to the fallback factory when there is one, else fails with error 429.
class LinuxObjectFactory : public ObjectFactory {
 public:
  struct Options {
    // The control's INI file, in the path form the IniFile service takes.
    std::string ini_path = std::string(kDefaultPadIniPath);
    // The host file that ini_path names, shown in the note when it is missing.
    std::string ini_host_path;
    // A signer script's text (played after the tablet first opens) and where it came from.
    std::string signer_script;
    std::string signer_script_name;
    // Whether the virtual pad shows its window (needs a QApplication).
    bool show_pad_window = true;
    // Where one-line notes go (a missing INI section, a faulty script).
    std::ostream* notes = nullptr;
    // The simulated fingerprint reader's finger: a BMP file, in the path form
    // the FileSystem service takes (UTF-8). Empty: no reader is installed.
    std::string fingerprint_bmp;
    // Creates objects of other ProgIDs; may be null.
    ObjectFactory* fallback = nullptr;
  };

  // Reads the options from the environment: PLUMETA_PAD_INI (another INI
  // path, mapped to a host file below $PLUMETA_ROOT), PLUMETA_SIGNER_SCRIPT
  // (the file of a signer script, read here; a file that cannot be read is
  // noted and ignored) and PLUMETA_FINGERPRINT_BMP (the fingerprint reader's
  // BMP file). Notes go to stderr.
  static Options OptionsFromEnvironment();

  LinuxObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, Options options);
  ~LinuxObjectFactory() override;

  ObjectRef CreateObject(StringView prog_id) override;

  // A window-less control: renders, exports, bound to no pad.
  std::shared_ptr<ScrivexControl> CreateWindowlessControl();
  // The control a window hosts: bound to the virtual pad; the first one shows the pad's window.
  std::shared_ptr<ScrivexControl> CreateHostedControl();

  // The virtual pad (made with the factory from the INI file).
  VirtualPadDevice& Device() { return *device_; }
  std::shared_ptr<VirtualPadDevice> SharedDevice() { return device_; }
  // The scripted signer, or null when there is no (valid) script.
  SignerScriptPlayer* Player() { return player_.get(); }
  VirtualPadWindow* Window() { return window_.get(); }

 private:
  FileSystem& files_;
  Clock& clock_;
  Options options_;
  std::shared_ptr<VirtualPadDevice> device_;
  std::unique_ptr<SignerScriptPlayer> player_;
  std::unique_ptr<VirtualPadWindow> window_;
};

}  // namespace plumeta::pad
