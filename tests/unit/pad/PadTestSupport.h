#pragma once

// Shared pieces of the pad tests: the shipped INI file read by the product's
// own INI reader, and a factory with a virtual pad of a chosen model.

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/LinuxIniFile.h"
#include "pad/LcdMemory.h"
#include "adapters/qt/pad/LinuxObjectFactory.h"
#include "pad/PadModel.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"

namespace plumeta::pad {

// Lets a failed comparison of whole models show them.
inline void PrintTo(const PadModel& m, std::ostream* out) {
  *out << m.name << " \"" << m.version_text << "\" tablet " << m.tablet_x_start << "," << m.tablet_y_start
       << "-" << m.tablet_x_stop << "," << m.tablet_y_stop << " logical " << m.logical_width << "x"
       << m.logical_height << " filter " << m.filter_points << " advance " << m.timing_advance << " baud "
       << m.baud_rate << " parity " << m.parity << " lcd type " << m.lcd_type << " " << m.lcd_width << "x"
       << m.lcd_height << " at " << m.lcd_x_start << "," << m.lcd_y_start << "-" << m.lcd_x_stop << ","
       << m.lcd_y_stop;
}

namespace testing {

// Returns the number of set pixels of one LCD memory inside a rectangle.
inline int CountSet(const LcdMemory& lcd, LcdMemory::Plane plane, Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += lcd.Pixel(plane, x, y) ? 1 : 0;
  return n;
}

// The INI file the project ships.
inline std::string ShippedIni() {
  std::ifstream in(PLUMETA_PAD_INI_FILE, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the INI text with `key=value` in `section`, ahead of any earlier
// value of that key (the reader takes the first), the section added when missing.
inline std::string WithKey(std::string text, const std::string& section, const std::string& key,
                           const std::string& value) {
  const std::string header = "[" + section + "]";
  const auto at = text.find(header);
  if (at == std::string::npos) return text + "\r\n" + header + "\r\n" + key + "=" + value + "\r\n";
  const auto line_end = text.find('\n', at);
  const std::size_t insert = line_end == std::string::npos ? text.size() : line_end + 1;
  return text.insert(insert, key + "=" + value + "\r\n");
}

// An INI file on a fake file system, read through the product's IniFile.
struct IniOnFiles {
  fakes::FakeFileSystem files;
  adapters::IconvCodePage codepage;
  adapters::LinuxIniFile ini{files, codepage};

  // Makes `text` the file at `path`.
  void Write(const std::string& path, const std::string& text) {
    files.AddFile(FromUtf8(path), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
};

// A factory over the shipped INI file with one model attached, plus its fakes.
struct PadRig : IniOnFiles {
  explicit PadRig(const std::string& model = "LumavoLCD4X3", const std::string& script = "",
                  bool attached = true) {
    std::string text = WithKey(ShippedIni(), "VirtualPad", "Model", model);
    if (!attached) text = WithKey(text, "VirtualPad", "Attached", "0");
    Write(std::string(kDefaultPadIniPath), text);
    LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    o.signer_script = script;
    o.signer_script_name = "test script";
    factory = std::make_unique<LinuxObjectFactory>(ini, files, clock, o);
  }
  // Draws one stroke of three points on the virtual pad, 10 ms apart.
  void DrawStroke() {
    auto& device = factory->Device();
    device.PenDown(100, 200);
    clock.Advance(10);
    device.PenMove(400, 260);
    clock.Advance(10);
    device.PenUp(700, 300);
  }
  fakes::ManualClock clock;
  std::ostringstream notes;
  std::unique_ptr<LinuxObjectFactory> factory;
};

}  // namespace testing
}  // namespace plumeta::pad
