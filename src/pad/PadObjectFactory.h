#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pad/ControlSeams.h"
#include "pad/PadModel.h"
#include "pad/ScrivexControl.h"
#include "pad/SignerScript.h"
#include "pad/VirtualPadDevice.h"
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
//
// The virtual pad is read from the control's INI file when the factory is
// made (a missing file or section is noted); a signer script given as text is
// checked then too (a faulty one is noted and not kept). Where the program is
// assembled, the platform adds what it shows and plays: the pad's window, the
// script's player (see OnHostedControl and SignerTimeline).
class PadObjectFactory : public ObjectFactory {
 public:
  struct Options {
    // The control's INI file, in the path form the IniFile service takes.
    std::string ini_path = std::string(kDefaultPadIniPath);
    // The host file that ini_path names, shown in the note when it is missing.
    std::string ini_host_path;
    // A signer script's text (played after the tablet first opens) and where it came from.
    std::string signer_script;
    std::string signer_script_name;
    // Where one-line notes go (a missing INI section, a faulty script); none when null.
    std::ostream* notes = nullptr;
    // The simulated fingerprint reader's finger: a BMP file, in the path form
    // the FileSystem service takes (UTF-8). Empty: no reader is installed.
    std::string fingerprint_bmp;
    // Creates objects of other ProgIDs; may be null.
    ObjectFactory* fallback = nullptr;

    // Takes the signer script of the file `name` from `in`, which the caller
    // opened on it: the whole text when it reads whole and holds at most
    // 4 MiB. Otherwise notes that the script cannot be read and keeps none.
    void ReadSignerScript(std::istream& in, const std::string& name);
  };

  PadObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, ControlSeams seams, Options options);
  ~PadObjectFactory() override;
  PadObjectFactory(const PadObjectFactory&) = delete;
  PadObjectFactory& operator=(const PadObjectFactory&) = delete;

  ObjectRef CreateObject(StringView prog_id) override;

  // A window-less control: renders, exports, bound to no pad.
  std::shared_ptr<ScrivexControl> CreateWindowlessControl();
  // The control a window hosts, bound to the virtual pad; the hook set below runs with it.
  std::shared_ptr<ScrivexControl> CreateHostedControl();
  // Runs with each hosted control as it is made (the platform shows the pad's window).
  void OnHostedControl(std::function<void(ScrivexControl&)> hook) { on_hosted_ = std::move(hook); }

  // The virtual pad.
  VirtualPadDevice& Device() { return *device_; }
  std::shared_ptr<VirtualPadDevice> SharedDevice() { return device_; }
  // The actions of a valid signer script, in order with their delays; none without one.
  const std::optional<std::vector<ScriptAction>>& SignerTimeline() const { return timeline_; }

 private:
  FileSystem& files_;
  Clock& clock_;
  ControlSeams seams_;
  Options options_;
  std::shared_ptr<VirtualPadDevice> device_;
  std::optional<std::vector<ScriptAction>> timeline_;
  std::function<void(ScrivexControl&)> on_hosted_;
};

}  // namespace plumeta::pad
