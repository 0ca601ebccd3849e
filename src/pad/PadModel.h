#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace plumeta::pad {

// A rectangle in whole units: left, top, width, height.
struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  // Returns whether the point lies inside (an empty rectangle holds no point).
  bool Contains(std::int32_t px, std::int32_t py) const {
    return w > 0 && h > 0 && px >= x && py >= y && static_cast<std::int64_t>(px) < std::int64_t{x} + w &&
           static_cast<std::int64_t>(py) < std::int64_t{y} + h;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// One pad model: the tablet and LCD geometry of a kind of pad, as its section
// of the control's INI file describes it.
struct PadModel {
  std::string name;
  std::string version_text;
  // The tablet's raw range and its logical size (the units of the pen data).
  std::int32_t tablet_x_start = 0;
  std::int32_t tablet_y_start = 0;
  std::int32_t tablet_x_stop = 0;
  std::int32_t tablet_y_stop = 0;
  std::int32_t logical_width = 0;
  std::int32_t logical_height = 0;
  // Serial-line values; kept for the control's properties, unused by the virtual pad.
  std::int32_t filter_points = 0;
  std::int32_t timing_advance = 0;
  std::int32_t baud_rate = 0;
  double parity = 0;
  // The LCD: its type, its size in pixels (0 for a pad without LCD) and where
  // it lies on the tablet, in logical tablet units.
  std::int32_t lcd_type = 0;
  std::int32_t lcd_width = 0;
  std::int32_t lcd_height = 0;
  std::int32_t lcd_x_start = 0;
  std::int32_t lcd_y_start = 0;
  std::int32_t lcd_x_stop = 0;
  std::int32_t lcd_y_stop = 0;

  // Returns whether the model has an LCD.
  bool HasLcd() const { return lcd_width > 0 && lcd_height > 0; }
  // The LCD size packed as LcdSize answers it: width low 16 bits, height high 16; 0 without LCD.
  std::int32_t PackedLcdSize() const;

  friend bool operator==(const PadModel&, const PadModel&) = default;
};

// The built-in models: the model sections of the shipped INI file (ShippedPadIni),
// "LumavoLCD4X3" (320 x 240 LCD), "LumavoLCD1X5" (240 x 64 LCD) and "LumavoPad"
// (no LCD). Returns false when the name is none of them (case ignored).
bool BuiltInModel(std::string_view name, PadModel& model);

// The path the control reads its INI file from unless told otherwise.
inline constexpr std::string_view kDefaultPadIniPath = "C:\\WINDOWS\\Scrivex.ini";
// The section that names the attached model.
inline constexpr std::string_view kAttachedSection = "VirtualPad";

// What the INI file says about the attached pad.
struct AttachedPad {
  PadModel model;
  bool attached = true;  // false when the section says Attached=0
  // The COM port the pad is plugged into (ComPort=); 0: it answers on any port.
  std::int32_t com_port = 0;
  bool from_ini = true;  // false when a built-in model stood in for a missing section
};

// Reads the attached pad from the INI file at `path`: the section "VirtualPad"
// names the model (Model=, default "LumavoLCD4X3"), may override its version
// text (VersionText=), may say that no pad is attached (Attached=0) and may
// name the COM port it is plugged into (ComPort=, a whole number); the
// model's own section holds its geometry. When that section is missing, the
// built-in model of that name (or "LumavoLCD4X3") stands in and one line says
// so on `warnings`: that the file is missing, with the host path looked at
// when `missing_host_path` gives it, or else that the section is.
AttachedPad LoadAttachedPad(IniFile& ini, std::string_view path, std::ostream& warnings,
                            const std::optional<std::string>& missing_host_path = std::nullopt);

// Reads one model's section; returns false (model untouched) when the file has no such section.
bool LoadPadModel(IniFile& ini, std::string_view path, std::string_view section, PadModel& model);

}  // namespace plumeta::pad
