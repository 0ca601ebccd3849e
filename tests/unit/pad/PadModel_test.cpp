/*
 * Tests how pad models are read from an INI file. LoadPadModel fills a PadModel from a named
 * section, BuiltInModel gives the same values with no file, and LoadAttachedPad takes the model,
 * version, port and attached flag from the VirtualPad section. When the section or the file is
 * missing, it falls back to the built-in model and writes one note line. Each case writes the
 * shipped INI, with one or two keys changed through WithKey, to an IniOnFiles rig, or sets keys
 * straight on a FakeIniFile.
 */
#include "pad/PadModel.h"

#include <gtest/gtest.h>

#include <sstream>

#include "PadTestSupport.h"
#include "fakes/FakeIniFile.h"

namespace plumeta::pad {
namespace {

using testing::IniOnFiles;
using testing::ShippedIni;
using testing::WithKey;

// Kept as a std::string because Write, Set and the loaders all take the file path in that form.
const std::string kIni(kDefaultPadIniPath);

struct ShippedModelCase {
  const char* name;
  std::int32_t lcd_width, lcd_height, logical_width, logical_height;
  const char* version;
};

// The shipped file describes each model as the pads are: the LCD size, the
// logical tablet and the version text (4.4.0.x where the port finder must run).
TEST(PadModel, ShippedIniDescribesEachModel) {
  const ShippedModelCase cases[] = {
      {"LumavoLCD4X3", 320, 240, 2000, 1500, "4.4.0.12"},
      {"LumavoLCD1X5", 240, 64, 2000, 700, "4.4.0.9"},
      {"LumavoPad", 0, 0, 2000, 700, "3.2.1.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh rig, so nothing written for one model carries over to the next.
    IniOnFiles shipped;
    shipped.Write(kIni, ShippedIni());
    PadModel m;
    ASSERT_TRUE(LoadPadModel(shipped.ini, kIni, c.name, m));
    EXPECT_EQ(m.lcd_width, c.lcd_width);
    EXPECT_EQ(m.lcd_height, c.lcd_height);
    EXPECT_EQ(m.logical_width, c.logical_width);
    EXPECT_EQ(m.logical_height, c.logical_height);
    EXPECT_EQ(m.version_text, c.version);
    // The built-in stand-in of each model is the same as its shipped section.
    PadModel built_in;
    ASSERT_TRUE(BuiltInModel(c.name, built_in));
    EXPECT_EQ(built_in, m);
  }
}

TEST(PadModel, PackedLcdSizeHoldsWidthLowAndHeightHigh) {
  PadModel m;
  ASSERT_TRUE(BuiltInModel("lumavolcd4x3", m));  // names compare without case
  // The width goes in the low 16 bits and the height in the high bits: 240 << 16 is 15728640, plus
  // 320 gives 15728960.
  EXPECT_EQ(m.PackedLcdSize(), (240 << 16) | 320);
  ASSERT_TRUE(BuiltInModel("LumavoPad", m));
  // A model without an LCD packs to 0.
  EXPECT_EQ(m.PackedLcdSize(), 0);
}

TEST(PadModel, AttachedSectionNamesModelAndVersion) {
  IniOnFiles shipped;
  // WithKey is nested, so two keys of the VirtualPad section are overridden at once.
  shipped.Write(kIni, WithKey(WithKey(ShippedIni(), "VirtualPad", "Model", "LumavoLCD1X5"), "VirtualPad",
                              "VersionText", "4.4.0.77"));
  std::ostringstream notes;
  const AttachedPad pad = LoadAttachedPad(shipped.ini, kIni, notes);
  EXPECT_EQ(pad.model.name, "LumavoLCD1X5");
  EXPECT_EQ(pad.model.version_text, "4.4.0.77");
  EXPECT_TRUE(pad.attached);
  EXPECT_TRUE(pad.from_ini);
  // An empty note stream shows that a model and section found in the file cause no note.
  EXPECT_EQ(notes.str(), "");
}

// Without the named section, or without the whole file, the built-in model
// stands in, and one line says which is missing.
TEST(PadModel, AMissingSectionOrFileFallsBackToTheBuiltInModelWithOneNote) {
  fakes::FakeIniFile ini;
  std::ostringstream notes;
  // An empty FakeIniFile has no section, so the default model is used and the note names the
  // missing section.
  const AttachedPad pad = LoadAttachedPad(ini, kIni, notes);
  EXPECT_EQ(pad.model.name, "LumavoLCD4X3");
  EXPECT_EQ(pad.model.lcd_width, 320);
  EXPECT_FALSE(pad.from_ini);
  EXPECT_EQ(notes.str(),
            "Scrivex: no section [LumavoLCD4X3] in C:\\WINDOWS\\Scrivex.ini; using the built-in pad model "
            "LumavoLCD4X3\n");

  std::ostringstream missing;
  // When a host path is passed, the note wording changes to a missing file and names that host
  // path.
  LoadAttachedPad(ini, kIni, missing,
                  std::string("/home/jdoe/.local/share/plumeta/drive_c/WINDOWS/Scrivex.ini"));
  EXPECT_EQ(missing.str(),
            "Scrivex: the pad control's INI file C:\\WINDOWS\\Scrivex.ini is missing (looked for "
            "/home/jdoe/.local/share/plumeta/drive_c/WINDOWS/Scrivex.ini); using the built-in pad model "
            "LumavoLCD4X3\n");
}

TEST(PadModel, DamagedGeometryIsHeldToSaneValues) {
  fakes::FakeIniFile ini;
  // A negative size and a non-numeric size are both raised to 1.
  ini.Set(kIni, "Odd", "TabletLogicalXSize", "-5");
  ini.Set(kIni, "Odd", "TabletLogicalYSize", "abc");
  ini.Set(kIni, "Odd", "LCDXSize", "99999");
  ini.Set(kIni, "Odd", "LCDYSize", "64");
  PadModel m;
  ASSERT_TRUE(LoadPadModel(ini, kIni, "Odd", m));
  EXPECT_EQ(m.logical_width, 1);
  EXPECT_EQ(m.logical_height, 1);
  // An LCD width of 99999 leaves the model without an LCD.
  EXPECT_FALSE(m.HasLcd());
  // An LCD without a position on the tablet covers the whole tablet.
  ini.Set(kIni, "Odd", "LCDXSize", "128");
  ini.Set(kIni, "Odd", "TabletLogicalXSize", "1000");
  ASSERT_TRUE(LoadPadModel(ini, kIni, "Odd", m));
  EXPECT_EQ(m.lcd_x_stop, 1000);
}

TEST(PadModel, ComPortNamesThePortThePadIsOn) {
  struct Case {
    const char* value;
    std::int32_t port;
  };
  // A null value leaves the ComPort key out. That case, a negative value and a non-numeric value
  // all give port 0.
  for (const Case& c : {Case{nullptr, 0}, Case{"7", 7}, Case{"-3", 0}, Case{"x", 0}}) {
    SCOPED_TRACE(c.value ? c.value : "missing");
    IniOnFiles shipped;
    shipped.Write(kIni, c.value ? WithKey(ShippedIni(), "VirtualPad", "ComPort", c.value) : ShippedIni());
    std::ostringstream notes;
    EXPECT_EQ(LoadAttachedPad(shipped.ini, kIni, notes).com_port, c.port);
  }
}

TEST(PadModel, AttachedZeroMeansNoPad) {
  IniOnFiles shipped;
  // With Attached set to 0, no pad is attached even though the model section is present.
  shipped.Write(kIni, WithKey(ShippedIni(), "VirtualPad", "Attached", "0"));
  std::ostringstream notes;
  EXPECT_FALSE(LoadAttachedPad(shipped.ini, kIni, notes).attached);
}

}  // namespace
}  // namespace plumeta::pad
