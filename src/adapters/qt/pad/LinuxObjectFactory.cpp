#include "adapters/qt/pad/LinuxObjectFactory.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "pad/SimulatedFingerprintReader.h"
#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/MachineRoot.h"
#include "automation/AutomationError.h"
#include "platform/FingerprintReader.h"

namespace plumeta::pad {
namespace {

// The largest signer script read from a file.
constexpr std::streamsize kMaxScriptBytes = 4 * 1024 * 1024;

class NullBuffer : public std::streambuf {
 public:
  int overflow(int c) override { return c; }
};

}  // namespace

LinuxObjectFactory::Options LinuxObjectFactory::OptionsFromEnvironment() {
  Options o;
  o.notes = &std::cerr;
  if (const char* ini = std::getenv("PLUMETA_PAD_INI"); ini != nullptr && *ini != '\0') o.ini_path = ini;
  if (const char* bmp = std::getenv("PLUMETA_FINGERPRINT_BMP"); bmp != nullptr) o.fingerprint_bmp = bmp;
  if (const auto host = adapters::DriveMappedFileSystem(adapters::MachineRoot::FromEnvironment())
                            .HostPath(FromUtf8(o.ini_path))) {
    o.ini_host_path = host->string();
  }
  if (const char* script = std::getenv("PLUMETA_SIGNER_SCRIPT"); script != nullptr && *script != '\0') {
    std::ifstream in(script, std::ios::binary);
    std::string text(static_cast<std::size_t>(kMaxScriptBytes) + 1, '\0');
    in.read(text.data(), kMaxScriptBytes + 1);
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (!in.bad() && (in.gcount() > 0 || in.eof()) &&
        text.size() <= static_cast<std::size_t>(kMaxScriptBytes)) {
      o.signer_script = std::move(text);
      o.signer_script_name = script;
    } else {
      std::cerr << "Scrivex: the signer script " << script << " cannot be read; no signer plays\n";
    }
  }
  return o;
}

LinuxObjectFactory::LinuxObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, Options options)
    : files_(files), clock_(clock), options_(std::move(options)) {
  static NullBuffer null_buffer;
  static std::ostream null_stream(&null_buffer);
  std::ostream& notes = options_.notes ? *options_.notes : null_stream;
  std::optional<std::string> missing;
  if (!files_.FileExists(FromUtf8(options_.ini_path))) {
    missing = options_.ini_host_path.empty() ? std::string("no host path known") : options_.ini_host_path;
  }
  device_ = std::make_shared<VirtualPadDevice>(LoadAttachedPad(ini, options_.ini_path, notes, missing));
  if (!options_.signer_script.empty()) {
    SignerScript script = ParseSignerScript(options_.signer_script);
    if (script.Ok()) {
      player_ = std::make_unique<SignerScriptPlayer>(*device_, ScriptTimeline(script.steps));
      device_->SetOnFirstOpen([player = player_.get()] { player->Start(); });
    } else {
      notes << "Scrivex: signer script " << options_.signer_script_name << ": " << script.error
            << "; no signer plays\n";
    }
  }
}

LinuxObjectFactory::~LinuxObjectFactory() { device_->SetOnFirstOpen(nullptr); }

std::shared_ptr<ScrivexControl> LinuxObjectFactory::CreateWindowlessControl() {
  return std::make_shared<ScrivexControl>(files_, clock_, device_->Model());
}

std::shared_ptr<ScrivexControl> LinuxObjectFactory::CreateHostedControl() {
  auto control = std::make_shared<ScrivexControl>(files_, clock_, device_->Model(), device_);
  if (options_.show_pad_window && !window_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    window_ = std::make_unique<VirtualPadWindow>(*device_);
    window_->show();
  }
  return control;
}

ObjectRef LinuxObjectFactory::CreateObject(StringView prog_id) {
  if (EqualsIgnoreCase(prog_id, kPadProgIdRender) || EqualsIgnoreCase(prog_id, kPadProgIdExport)) {
    return CreateWindowlessControl();
  }
  if (EqualsIgnoreCase(prog_id, kPadHostedClass)) return CreateHostedControl();
  if (EqualsIgnoreCase(prog_id, kFingerprintReaderProgId) && !options_.fingerprint_bmp.empty()) {
    return std::make_shared<fingerprint::SimulatedFingerprintReader>(files_,
                                                                     FromUtf8(options_.fingerprint_bmp));
  }
  if (options_.fallback) return options_.fallback->CreateObject(prog_id);
  Raise(err::kCannotCreateObject);
}

}  // namespace plumeta::pad
