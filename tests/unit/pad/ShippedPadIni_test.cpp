// The built-in pad models are the shipped INI file as built into the program.

#include "pad/ShippedPadIni.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "formats/IniParser.h"
#include "pad/PadModel.h"

namespace plumeta::pad {
namespace {

// Reads in binary so line endings are compared byte for byte with ShippedPadIni(); a file that
// does not open reads nothing and yields an empty string, which the ASSERT below stops on.
std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An INI file service over one text.
class TextIni : public IniFile {
 public:
  explicit TextIni(std::string text) : text_(std::move(text)) {}
  // The buffer size and file path are ignored: every lookup goes to the one text. A missing key
  // gives the default, and the returned count is the value's length.
  std::uint32_t ReadProfileString(std::string_view section, std::string_view key,
                                  std::string_view default_value, std::uint32_t, std::string& value,
                                  std::string_view) override {
    value = adapters::IniParser::Lookup(text_, section, key).value_or(std::string(default_value));
    return static_cast<std::uint32_t>(value.size());
  }

 private:
  std::string text_;
};

// Puts every model field in one tuple, so a single EXPECT_EQ checks them all and prints both sides
// on a mismatch.
auto Fields(const PadModel& p) {
  return std::tuple(p.name, p.version_text, p.tablet_x_start, p.tablet_y_start, p.tablet_x_stop,
                    p.tablet_y_stop, p.logical_width, p.logical_height, p.filter_points, p.timing_advance,
                    p.baud_rate, p.parity, p.lcd_type, p.lcd_width, p.lcd_height, p.lcd_x_start,
                    p.lcd_y_start, p.lcd_x_stop, p.lcd_y_stop);
}

TEST(ShippedPadIni, IsTheShippedFileAndTheBuiltInModelsAreItsSections) {
  const std::string shipped = FileText(PLUMETA_PAD_INI_FILE);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(ShippedPadIni(), shipped);
  TextIni ini(shipped);
  for (const char* name : {"LumavoLCD4X3", "LumavoLCD1X5", "LumavoPad"}) {
    SCOPED_TRACE(name);
    PadModel from_file, built_in;
    // Each name must load both from the file text and from the built-in table, and the two models
    // must agree field by field.
    ASSERT_TRUE(LoadPadModel(ini, kDefaultPadIniPath, name, from_file));
    ASSERT_TRUE(BuiltInModel(name, built_in));
    EXPECT_EQ(Fields(built_in), Fields(from_file));
  }
  PadModel model;
  ASSERT_TRUE(BuiltInModel("lumavolcd1x5", model));  // names compare without case
  EXPECT_EQ(model.name, "LumavoLCD1X5");             // and come back as the file writes them
  EXPECT_FALSE(BuiltInModel("VirtualPad", model));   // a section, but no model
  EXPECT_FALSE(BuiltInModel("LumavoLCD9X9", model));
}

}  // namespace
}  // namespace plumeta::pad
