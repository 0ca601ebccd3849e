#pragma once

// Shared pieces of the pad tests: the shipped INI file loaded into the fake
// INI service, and a factory with a virtual pad of a chosen model.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "adapters/linux/pad/LinuxObjectFactory.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeServices.h"

namespace plumeta::pad::testing {

// Loads an INI text into the fake under a path (sections and keys as written; ";" comments skipped).
inline void LoadIniText(fakes::FakeIniFile& ini, const std::string& path, const std::string& text) {
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const auto eq = line.find('=');
    if (eq != std::string::npos) ini.Set(path, section, line.substr(0, eq), line.substr(eq + 1));
  }
}

// The INI file the project ships.
inline std::string ShippedIni() {
  std::ifstream in(PLUMETA_PAD_INI_FILE);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A factory over the shipped INI file with one model attached, plus its fakes.
struct PadRig {
  explicit PadRig(const std::string& model = "LumavoLCD4X3", const std::string& script = "") {
    LoadIniText(ini, std::string(kDefaultPadIniPath), ShippedIni());
    ini.Set(std::string(kDefaultPadIniPath), "VirtualPad", "Model", model);
    LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    o.signer_script = script;
    o.signer_script_name = "test script";
    factory = std::make_unique<LinuxObjectFactory>(ini, files, clock, o);
  }
  fakes::FakeIniFile ini;
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  std::ostringstream notes;
  std::unique_ptr<LinuxObjectFactory> factory;
};

}  // namespace plumeta::pad::testing
