/*
 * Turns INI sections into PadModel values. LoadPadModel reads each key through the IniFile
 * interface, turns its text into a clamped whole number and then corrects sizes a pad cannot have.
 * BuiltInModel feeds the same loader from the shipped INI text through ShippedIniFile, after
 * finding how the section is spelled there. LoadAttachedPad reads the VirtualPad section, loads
 * the named model from the caller's file, and falls back to a built-in model with one warning
 * line.
 */
#include "pad/PadModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "formats/IniParser.h"
#include "pad/ShippedPadIni.h"
#include "automation/Conversions.h"
#include "automation/Text.h"

namespace plumeta::pad {
namespace {

// The default for the presence test; a read that returns it counts as a missing key, unlike an
// empty value.
constexpr std::string_view kMissing = "\x01";

std::string Read(IniFile& ini, std::string_view path, std::string_view section, std::string_view key,
                 std::string_view default_value) {
  std::string value;
  ini.ReadProfileString(section, key, default_value, 255, value, path);
  return value;
}

// The leading number of a text, held to the 32-bit range.
double Number(const std::string& text) {
  const double v = Val(FromUtf8(text));
  // An infinite or NaN result becomes 0.
  if (!std::isfinite(v)) return 0;
  return v;
}
std::int32_t Whole(const std::string& text) {
  const double v = Number(text);
  // Out-of-range values clamp, so "3000000000" gives 2147483647; others truncate toward zero, so
  // "-5.7" gives -5.
  if (v >= 2147483647.0) return 2147483647;
  // Written as -2147483647 - 1 because 2147483648 does not fit in a 32-bit int.
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoreCase(FromUtf8(a), FromUtf8(b)); }

// The shipped INI file as an IniFile (every path reads it).
class ShippedIniFile : public IniFile {
 public:
  std::uint32_t ReadProfileString(std::string_view section, std::string_view key,
                                  std::string_view default_value, std::uint32_t buffer_size,
                                  std::string& value, std::string_view) override {
    // The path argument is ignored; every read looks in the shipped text.
    const std::optional<std::string> found = adapters::IniParser::Lookup(ShippedPadIni(), section, key);
    value = found ? *found : std::string(default_value);
    // A buffer of size n keeps at most n - 1 characters, so the 255 asked for by Read leaves 254.
    if (buffer_size == 0) {
      value.clear();
    } else if (value.size() > buffer_size - 1) {
      value.resize(buffer_size - 1);
    }
    return static_cast<std::uint32_t>(value.size());
  }
};

// Returns the name of a section of the shipped file as it is written there, or nothing.
std::optional<std::string> ShippedSectionName(std::string_view name) {
  // Scans line by line for a [name] header, trimming spaces, tabs and carriage returns from both
  // ends.
  std::string_view text = ShippedPadIni();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline empties the text, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
    const std::string_view section = line.substr(1, line.size() - 2);
    // Returns the file's own spelling, so later lookups use the exact section name.
    if (SameName(section, name)) return std::string(section);
  }
  return std::nullopt;
}

}  // namespace

std::int32_t PadModel::PackedLcdSize() const {
  if (!HasLcd()) return 0;
  // Each size keeps its low 16 bits; a 320 x 240 LCD packs to (240 << 16) | 320 = 15728960.
  const auto w = static_cast<std::uint32_t>(lcd_width) & 0xFFFFu;
  const auto h = static_cast<std::uint32_t>(lcd_height) & 0xFFFFu;
  return static_cast<std::int32_t>((h << 16) | w);
}

bool BuiltInModel(std::string_view name, PadModel& model) {
  const std::optional<std::string> section = ShippedSectionName(name);
  if (!section) return false;
  ShippedIniFile shipped;
  // The path only fills the interface; ShippedIniFile never reads it.
  return LoadPadModel(shipped, kDefaultPadIniPath, *section, model);
}

bool LoadPadModel(IniFile& ini, std::string_view path, std::string_view section, PadModel& model) {
  // A section counts as present when it names the tablet's logical size.
  if (Read(ini, path, section, "TabletLogicalXSize", kMissing) == kMissing) return false;
  // Everything is built in m and copied at the end, so a false return leaves model untouched.
  PadModel m;
  m.name = std::string(section);
  // A missing key reads as an empty text.
  auto num = [&](std::string_view key) { return Whole(Read(ini, path, section, key, "")); };
  m.version_text = Read(ini, path, section, "VersionText", "");
  m.tablet_x_start = num("TabletXStart");
  m.tablet_y_start = num("TabletYStart");
  m.tablet_x_stop = num("TabletXStop");
  m.tablet_y_stop = num("TabletYStop");
  m.logical_width = num("TabletLogicalXSize");
  m.logical_height = num("TabletLogicalYSize");
  m.filter_points = num("TabletFilterPoints");
  m.timing_advance = num("TabletTimingAdvance");
  m.baud_rate = num("TabletBaudRate");
  // Parity stays a double and is not truncated.
  m.parity = Number(Read(ini, path, section, "TabletParity", ""));
  m.lcd_type = num("LCDType");
  m.lcd_width = num("LCDXSize");
  m.lcd_height = num("LCDYSize");
  m.lcd_x_start = num("LCDXStart");
  m.lcd_y_start = num("LCDYStart");
  m.lcd_x_stop = num("LCDXStop");
  m.lcd_y_stop = num("LCDYStop");
  // Sizes the pad cannot have count as none.
  if (m.logical_width < 1) m.logical_width = 1;
  if (m.logical_height < 1) m.logical_height = 1;
  // An LCD of 5000 x 240, for instance, becomes 0 x 0, which means no LCD.
  if (m.lcd_width < 0 || m.lcd_height < 0 || m.lcd_width > 4096 || m.lcd_height > 4096) {
    m.lcd_width = 0;
    m.lcd_height = 0;
  }
  // Stops not beyond their starts, such as all-zero position keys, take this branch.
  if (m.HasLcd() && (m.lcd_x_stop <= m.lcd_x_start || m.lcd_y_stop <= m.lcd_y_start)) {
    // Without a position on the tablet the LCD covers the whole tablet.
    m.lcd_x_start = 0;
    m.lcd_y_start = 0;
    m.lcd_x_stop = m.logical_width;
    m.lcd_y_stop = m.logical_height;
  }
  model = m;
  return true;
}

AttachedPad LoadAttachedPad(IniFile& ini, std::string_view path, std::ostream& warnings,
                            const std::optional<std::string>& missing_host_path) {
  AttachedPad pad;
  std::string name = Read(ini, path, kAttachedSection, "Model", "");
  if (name.empty()) name = "LumavoLCD4X3";
  // Any nonzero whole number counts as attached; only a value reading as 0 clears it.
  pad.attached = Whole(Read(ini, path, kAttachedSection, "Attached", "1")) != 0;
  // A negative port becomes 0.
  pad.com_port = std::max(Whole(Read(ini, path, kAttachedSection, "ComPort", "0")), 0);
  if (!LoadPadModel(ini, path, name, pad.model)) {
    pad.from_ini = false;
    // If neither the named model nor the default is built in, pad.model keeps its default values.
    if (!BuiltInModel(name, pad.model)) BuiltInModel("LumavoLCD4X3", pad.model);
    // The warning names the missing file when the host path is given, and the missing section
    // otherwise.
    if (missing_host_path) {
      warnings << "Scrivex: the pad control's INI file " << path << " is missing (looked for "
               << *missing_host_path << "); using the built-in pad model " << pad.model.name << "\n";
    } else {
      warnings << "Scrivex: no section [" << name << "] in " << path << "; using the built-in pad model "
               << pad.model.name << "\n";
    }
  }
  // Applied after either source, so a VersionText in VirtualPad overrides the model's own; an
  // empty one changes nothing.
  const std::string version = Read(ini, path, kAttachedSection, "VersionText", "");
  if (!version.empty()) pad.model.version_text = version;
  return pad;
}

}  // namespace plumeta::pad
