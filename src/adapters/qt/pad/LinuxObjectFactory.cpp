/*
 * Builds the Linux pad object factory: options from environment variables, a core wired to Qt
 * posting and fonts, an optional scripted signer that starts at the device's first open, and an
 * optional pad window shown at the first hosted control.
 */
#include "adapters/qt/pad/LinuxObjectFactory.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/MachineRoot.h"
#include "adapters/qt/pad/QtFonts.h"
#include "adapters/qt/pad/QtPoster.h"

namespace plumeta::pad {

LinuxObjectFactory::Options LinuxObjectFactory::OptionsFromEnvironment() {
  Options o;
  o.notes = &std::cerr;
  // An empty PLUMETA_PAD_INI is ignored, while PLUMETA_FINGERPRINT_BMP is taken whenever it is
  // set.
  if (const char* ini = std::getenv("PLUMETA_PAD_INI"); ini != nullptr && *ini != '\0') o.ini_path = ini;
  if (const char* bmp = std::getenv("PLUMETA_FINGERPRINT_BMP"); bmp != nullptr) o.fingerprint_bmp = bmp;
  // ini_host_path is set only when the drive-mapped file system finds a host path for the ini
  // file.
  if (const auto host = adapters::DriveMappedFileSystem(adapters::MachineRoot::FromEnvironment())
                            .HostPath(FromUtf8(o.ini_path))) {
    o.ini_host_path = host->string();
  }
  if (const char* script = std::getenv("PLUMETA_SIGNER_SCRIPT"); script != nullptr && *script != '\0') {
    std::ifstream in(script, std::ios::binary);
    o.ReadSignerScript(in, script);
  }
  return o;
}

LinuxObjectFactory::LinuxObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, Options options)
    : show_pad_window_(options.show_pad_window),
      core_(ini, files, clock, ControlSeams{std::make_shared<QtPoster>(), std::make_shared<QtFonts>()},
            std::move(options)) {
  if (const auto& timeline = core_.SignerTimeline()) {
    player_ = std::make_unique<SignerScriptPlayer>(core_.Device(), *timeline);
    // The hook holds a raw pointer to the player, so the destructor clears it before the player
    // goes.
    core_.Device().SetOnFirstOpen([player = player_.get()] { player->Start(); });
  }
  core_.OnHostedControl([this](ScrivexControl&) {
    // At most one window, and only with a QApplication, since widgets need one.
    if (show_pad_window_ && !window_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      window_ = std::make_unique<VirtualPadWindow>(core_.Device());
      window_->show();
    }
  });
}

LinuxObjectFactory::~LinuxObjectFactory() { core_.Device().SetOnFirstOpen(nullptr); }

}  // namespace plumeta::pad
