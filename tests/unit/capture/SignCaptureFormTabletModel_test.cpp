// The pad model's parameters from the pad control's INI file (second revision).

#include <map>

#include "CaptureFixture.h"

namespace plumeta {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kSettings = "SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties";
constexpr const char* kIni = "C:\\WINDOWS\\Scrivex.ini";

class TabletModel : public CaptureFixture {
 protected:
  // Loads the window (which applies the pad model once) and forgets its reads.
  void SetUp() override {
    LoadWindow();
    fake.ini.reads.clear();
  }

  void Setting(const std::string& name, const std::string& value) {
    fake.registry.SetString(kHkeyLocalMachine, kSettings, name, value);
  }
  // Fills a section of the INI file.
  void Section(const std::string& section, const std::map<std::string, std::string>& keys,
               const std::string& path = kIni) {
    for (const auto& [k, v] : keys) fake.ini.Set(path, section, k, v);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : fake.boxes.boxes) {
      EXPECT_EQ(b.kind, fakes::RecordingMessageBoxes::Box::kPlain) << ToUtf8(b.text);
      out.push_back(ToUtf8(b.text));
    }
    return out;
  }
};

// Without a section only the geometry is set, with seven zeros; the file is
// the setting as read (none: "\Scrivex.ini") and the section the default model.
TEST_F(TabletModel, WithoutASectionOnlyTheGeometryIsSet) {
  window->SetTabletModel2();
  EXPECT_EQ(pad->Calls(), (Strings{"SetLcdGeometry(0,0,0,0,0,0,0)"}));
  const Strings reads{
      "\\Scrivex.ini|LumavoLCD4X3|TabletXStart",
      "\\Scrivex.ini|LumavoLCD4X3|TabletYStart",
      "\\Scrivex.ini|LumavoLCD4X3|TabletXStop",
      "\\Scrivex.ini|LumavoLCD4X3|TabletYStop",
      "\\Scrivex.ini|LumavoLCD4X3|TabletLogicalXSize",
      "\\Scrivex.ini|LumavoLCD4X3|TabletLogicalYSize",
      "\\Scrivex.ini|LumavoLCD4X3|TabletFilterPoints",
      "\\Scrivex.ini|LumavoLCD4X3|TabletTimingAdvance",
      "\\Scrivex.ini|LumavoLCD4X3|TabletBaudRate",
      "\\Scrivex.ini|LumavoLCD4X3|TabletParity",
      "\\Scrivex.ini|LumavoLCD4X3|LCDRetryCount",
      "\\Scrivex.ini|LumavoLCD4X3|LCDType",
      "\\Scrivex.ini|LumavoLCD4X3|LCDXSize",
      "\\Scrivex.ini|LumavoLCD4X3|LCDYSize",
      "\\Scrivex.ini|LumavoLCD4X3|LCDXStart",
      "\\Scrivex.ini|LumavoLCD4X3|LCDXStop",
      "\\Scrivex.ini|LumavoLCD4X3|LCDYStart",
      "\\Scrivex.ini|LumavoLCD4X3|LCDYStop",
      "\\Scrivex.ini|LumavoLCD4X3|LCDCompressionMode",
      "\\Scrivex.ini|LumavoLCD4X3|LCDZCompressionMode",
      "\\Scrivex.ini|LumavoLCD4X3|LCDFastCompressionFactor",
      "\\Scrivex.ini|LumavoLCD4X3|LCDSlowCompressionFactor",
  };
  EXPECT_EQ(fake.ini.reads, reads);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// A whole section: tablet values as numbers, the retry count, the geometry in
// the call's order (starts before stops) and the compression.
TEST_F(TabletModel, AWholeSectionIsApplied) {
  Setting("WindowsFolder", "C:\\WINDOWS");
  Setting("TABLETMODEL2", "LumavoLCD1X5");
  Section("LumavoLCD1X5", {{"TabletXStart", "100"},
                           {"TabletYStart", "200"},
                           {"TabletXStop", "1900"},
                           {"TabletYStop", "600"},
                           {"TabletLogicalXSize", "2000"},
                           {"TabletLogicalYSize", "750"},
                           {"TabletFilterPoints", "3"},
                           {"TabletTimingAdvance", "0"},
                           {"TabletBaudRate", "9600 baud"},  // the number before the text
                           {"TabletParity", "2.5"},
                           {"LCDRetryCount", "5"},
                           {"LCDType", "1"},
                           {"LCDXSize", "240"},
                           {"LCDYSize", "64"},
                           {"LCDXStart", "100"},
                           {"LCDXStop", "1900"},
                           {"LCDYStart", "300"},
                           {"LCDYStop", "600"},
                           {"LCDCompressionMode", "2"}});
  Section("LumavoLCD4X3", {{"LCDXSize", "320"}});  // another model: not read
  window->SetTabletModel2();
  EXPECT_EQ(
      pad->Calls(),
      (Strings{"TabletXStart=100", "TabletYStart=200", "TabletXStop=1900", "TabletYStop=600",
               "TabletLogicalXSize=2000", "TabletLogicalYSize=750", "TabletFilterPoints=3",
               "TabletTimingAdvance=0", "TabletBaudRate=9600", "TabletParity=2.5", "SetLcdRetryCount(5)",
               "SetLcdGeometry(1,240,64,100,300,1900,600)", "SetLcdCompression(2,0,0,0)"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// Keys present with an empty value: not applied for the tablet and the retry
// count, 0 in the geometry. A value that is no number is 0 where a leading
// number is read.
TEST_F(TabletModel, EmptyValuesAndTextsThatAreNoNumber) {
  Setting("WindowsFolder", "C:\\WINDOWS");
  Section("LumavoLCD4X3", {{"TabletXStart", ""},
                           {"TabletYStart", "none"},
                           {"LCDRetryCount", ""},
                           {"LCDType", ""},
                           {"LCDXSize", "320px"},
                           {"LCDYSize", "two"},
                           {"LCDXStart", " 1 0 "},
                           {"LCDYStart", "-5"},
                           {"LCDXStop", "2.5"},
                           {"LCDYStop", "3.5"}});
  window->SetTabletModel2();
  EXPECT_EQ(pad->Calls(), (Strings{"TabletYStart=0", "SetLcdGeometry(0,320,0,10,-5,2,4)"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// When SetLcdCompression is called, by the two modes and the two factors.
TEST_F(TabletModel, TheCompressionRule) {
  const struct Case {
    const char* mode;
    const char* z_mode;
    const char* fast;
    const char* slow;
    const char* call;  // nullptr: no call
  } cases[] = {
      {"0", "0", "0", "0", nullptr},
      {"0", "0", "5", "0", nullptr},
      {"0", "0", "0", "7", nullptr},
      {"0", "0", "5", "7", "SetLcdCompression(0,0,5,7)"},
      {"2", "0", "0", "0", "SetLcdCompression(2,0,0,0)"},
      {"0", "3", "0", "0", "SetLcdCompression(0,3,0,0)"},
      {" 1 ", "2.5x", "4 ", "6", "SetLcdCompression(1,2,4,6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.z_mode + "/" + c.fast + "/" + c.slow);
    Section("LumavoLCD4X3",
            {{"LCDCompressionMode", c.mode},
             {"LCDZCompressionMode", c.z_mode},
             {"LCDFastCompressionFactor", c.fast},
             {"LCDSlowCompressionFactor", c.slow}},
            "\\Scrivex.ini");
    pad->ClearCalls();
    window->SetTabletModel2();
    Strings expected{"SetLcdGeometry(0,0,0,0,0,0,0)"};
    if (c.call) expected.push_back(c.call);
    EXPECT_EQ(pad->Calls(), expected);
    EXPECT_TRUE(fake.boxes.boxes.empty());
  }
}

// Conversion errors are reported in plain boxes without a separator and not
// logged; the value is 0 (the retry count then is not set), and a mode that
// is no number fails in the test and in the call.
TEST_F(TabletModel, ConversionErrorsAreReportedAndTheRestApplied) {
  Section("LumavoLCD4X3",
          {{"LCDRetryCount", "40000"},
           {"LCDXSize", "99999"},
           {"LCDYSize", "240"},
           {"LCDCompressionMode", "fast"},
           {"LCDFastCompressionFactor", "1e6"},
           {"LCDSlowCompressionFactor", "7"}},
          "\\Scrivex.ini");
  window->SetTabletModel2();
  EXPECT_EQ(pad->Calls(), (Strings{"SetLcdGeometry(0,0,240,0,0,0,0)"}));
  EXPECT_EQ(BoxTexts(), (Strings{"ERROR #6 SignCaptureForm:SetTabletModel2:530Overflow",
                                 "ERROR #6 SignCaptureForm:SetTabletModel2:630Overflow",
                                 "ERROR #6 SignCaptureForm:SetTabletModel2:780Overflow",
                                 "ERROR #13 SignCaptureForm:SetTabletModel2:800Type mismatch",
                                 "ERROR #13 SignCaptureForm:SetTabletModel2:810Type mismatch"}));
  EXPECT_TRUE(NewLogMessages().empty());
}

// A call the pad control refuses is reported; the remaining keys are still applied.
TEST_F(TabletModel, ARefusedPadCallIsReportedAndTheRestApplied) {
  Section("LumavoLCD4X3", {{"TabletXStart", "1e12"}, {"TabletParity", "1"}, {"LCDCompressionMode", "1"}},
          "\\Scrivex.ini");
  pad->Fail("SetLcdGeometry", err::kNoSuchMember);
  window->SetTabletModel2();
  EXPECT_EQ(pad->Calls(),
            (Strings{"TabletParity=1", "SetLcdGeometry(0,0,0,0,0,0,0)", "SetLcdCompression(1,0,0,0)"}));
  EXPECT_EQ(BoxTexts(), (Strings{"ERROR #6 SignCaptureForm:SetTabletModel2:130Overflow",
                                 "ERROR #438 SignCaptureForm:SetTabletModel2:690Object doesn't support this "
                                 "property or method"}));
}

// Loading the window applies the pad model in the second revision only: after
// the pad switches and the four LCD buttons, before the closing log line. The
// first revision reads nothing, also when asked directly.
class TabletModelAtLoad : public CaptureFixture, public ::testing::WithParamInterface<const Edition*> {
 protected:
  TabletModelAtLoad() : CaptureFixture(*GetParam()) {}
};

TEST_P(TabletModelAtLoad, OnlyTheSecondRevisionAppliesIt) {
  const bool second = GetParam()->SecondRevision();
  fake.ini.Set("\\Scrivex.ini", "LumavoLCD4X3", "LCDXSize", "320");
  fake.ini.Set("\\Scrivex.ini", "LumavoLCD4X3", "LCDYSize", "240");
  fake.ini.Set("\\Scrivex.ini", "LumavoLCD4X3", "TabletBaudRate", "9600");
  StartTrace();
  window->Load();
  Strings tail = TakeTrace();
  tail.erase(tail.begin(), tail.end() - (second ? 6 : 4));
  Strings want{"pad: #25=True", "pad: #21=False", "pad: ImageTimeStamp=False"};
  if (second) want.insert(want.end(), {"pad: TabletBaudRate=9600", "pad: SetLcdGeometry(0,320,240,0,0,0,0)"});
  want.push_back("log:   <Form_Load");
  EXPECT_EQ(tail, want);
  EXPECT_EQ(fake.ini.reads.size(), second ? 22u : 0u);
  EXPECT_TRUE(window->m_BtnClear && window->m_BtnOk && window->m_BtnPrev && window->m_BtnNext);
  EXPECT_TRUE(fake.boxes.boxes.empty());

  pad->ClearCalls();
  window->SetTabletModel2();
  EXPECT_EQ(pad->Calls().size(), second ? 2u : 0u);
  EXPECT_EQ(fake.ini.reads.size(), second ? 44u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Revisions, TabletModelAtLoad,
                         ::testing::Values(&editions::k2018_2, &editions::k2018, &editions::k2015_2,
                                           &editions::k2015),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           return ToUtf8(info.param->deliverable);
                         });

}  // namespace
}  // namespace plumeta
