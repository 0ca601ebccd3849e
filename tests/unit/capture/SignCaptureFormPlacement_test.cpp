// Loading the capture window: its title, its placement from the user's
// registry, keeping its size within limits, scaling its controls, and closing.

#include <algorithm>
#include <cmath>

#include "CaptureFixture.h"
#include "platform/FingerprintReader.h"
#include "support/Bitmap.h"

namespace plumeta {
namespace {

using fakes::RecordingMessageBoxes;

// The fixture's default window reads and writes its four placement values under this key below
// HKEY_CURRENT_USER, so tests seed and inspect the fake registry there.
const std::string kUserKey = "SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties";

// Adds helpers to seed saved placement, read it back and list the message-box reports, all built
// on the fixture's fake registry and fake message boxes.
class WindowPlacement : public CaptureFixture {
 protected:
  // Stores the four placement values (texts as the user's registry holds them).
  void Saved(const std::string& top, const std::string& left, const std::string& width,
             const std::string& height) {
    // All four values are stored as text, so each case can feed Load strings such as "wide",
    // "1e30" or "1000twips" and test how they are parsed.
    fake.registry.SetString(kHkeyCurrentUser, kUserKey, "CapWinTop", top);
    fake.registry.SetString(kHkeyCurrentUser, kUserKey, "CapWinLeft", left);
    fake.registry.SetString(kHkeyCurrentUser, kUserKey, "CapWinWidth", width);
    fake.registry.SetString(kHkeyCurrentUser, kUserKey, "CapWinHeight", height);
  }
  // Returns a placement value as stored, or "(none)".
  std::string Stored(const std::string& name) const {
    // Find returns null when the value was never written, which is reported as "(none)" rather
    // than failing.
    const auto* v = fake.registry.Find(kHkeyCurrentUser, kUserKey, name);
    if (v == nullptr) return "(none)";
    // Placement must come back as a string value; any other registry type fails the test but is
    // still decoded as text.
    EXPECT_EQ(v->type, reg::kSz);
    std::string text(v->data.begin(), v->data.end());
    // Drops a single trailing NUL that the stored bytes may carry, so "5085" compares equal
    // whatever the terminator handling.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }
  // The texts of every message box shown since the fake was made or last cleared.
  std::vector<String> Reports() const { return fake.boxes.Texts(); }

  // The designed window on the fake: a frame of 120 x 405 twips.
  static constexpr double kDesignOuterWidth = 5085 + 120;
  // Outer size = client 5085 x 2895 plus the frame, giving 5205 x 3300, the basis for every
  // centring expectation below.
  static constexpr double kDesignOuterHeight = 2895 + 405;
};

// With nothing saved on the 19200 x 10800 fake screen: top = (10800 - 3300) / 2 = 3750, left =
// (19200 - 5205) / 2 = 6997.5, and the half twip is kept in the stored text.
TEST_F(WindowPlacement, TheFirstLoadCentresTheWindowAndWritesAllFourValues) {
  window->Load();
  fakes::FakeForm& form = *Form();
  EXPECT_EQ(form.Top(), (10800 - kDesignOuterHeight) / 2);
  EXPECT_EQ(form.Left(), (19200 - kDesignOuterWidth) / 2);
  EXPECT_EQ(form.ScaleWidth(), 5085);
  EXPECT_EQ(form.ScaleHeight(), 2895);
  EXPECT_EQ(Stored("CapWinTop"), "3750");
  EXPECT_EQ(Stored("CapWinLeft"), "6997.5");
  EXPECT_EQ(Stored("CapWinWidth"), "5085");
  EXPECT_EQ(Stored("CapWinHeight"), "2895");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(WindowPlacement, LoadingWritesTheTitleTheLogLinesAndThePadSwitchesInOrder) {
  // Turning the timestamp global on is what makes the third pad switch, ImageTimeStamp=True,
  // appear.
  globals.g_TimeStamp = true;
  window->Load();
  EXPECT_EQ(Form()->Caption(), u"Tavex Signature Capture2018.5.92.0 Scrivex V4.4.0.7");
  EXPECT_EQ(globals.g_AppTitle, u"Plumeta2018.5.92.0 Scrivex V4.4.0.7");
  const auto lines = LogLines();
  // The log file starts with its header line, so the entry and exit lines of Form_Load are at
  // indexes 1 and 2.
  ASSERT_EQ(lines.size(), 3u);  // the header, then the two lines
  EXPECT_NE(lines[1].find("SignCaptureForm:"), std::string::npos);
  EXPECT_TRUE(lines[1].ends_with(" >Form_Load Plumeta2018.5.92.0 Scrivex V4.4.0.7")) << lines[1];
  // The two literals join to three spaces before "<Form_Load", the indentation the exit line is
  // expected to carry.
  EXPECT_TRUE(
      lines[2].ends_with(" "
                         "  <Form_Load"))
      << lines[2];
  const auto calls = pad->Calls();
  ASSERT_GE(calls.size(), 3u);
  // Only the first three pad calls are pinned, and their order matters: #25, then #21, then the
  // timestamp switch.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"#25=True", "#21=True", "ImageTimeStamp=True"}));
  // The caption is the very first property the form records during Load.
  EXPECT_EQ(Form()->Records().front(),
            "Form.Caption=\"Tavex Signature Capture2018.5.92.0 Scrivex V4.4.0.7\"");
  // After Load the buttons and the fingerprint bitmap object exist, but no bitmap is loaded and no
  // reader object is held.
  EXPECT_FALSE(window->m_XLineLoaded);
  ASSERT_TRUE(window->m_BtnClear && window->m_BtnOk && window->m_BtnPrev && window->m_BtnNext);
  EXPECT_NE(window->m_BtnClear, window->m_BtnOk);
  ASSERT_TRUE(window->m_FingerprintBmp);
  EXPECT_FALSE(window->m_FingerprintBmp->IsLoaded());
  EXPECT_EQ(window->m_FingerprintReader, nullptr);
}

TEST_F(WindowPlacement, APadVersionThatCannotBeReadLeavesThatPartOfTheTitleEmpty) {
  // Reading the pad version raises 438, so the version part of the title is empty and Load goes
  // on, showing one warning box tagged with step 170.
  pad->Fail("PadVersionText", 438);
  window->Load();
  EXPECT_EQ(globals.g_AppTitle, u"Plumeta2018.5.92.0 Scrivex V");
  EXPECT_EQ(Reports(),
            (std::vector<String>{
                u"ERROR #438 SignCaptureForm:Form_Load:170 Object doesn't support this property or method"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, RecordingMessageBoxes::Box::kWarning);
}

// The caption and the program title carry the edition's version text.
struct EditionCase {
  // The edition the fixture is built for, with the caption and program title that edition should
  // produce.
  const Edition* edition;
  const char16_t* caption;
  const char16_t* app_title;
};

class TitlePerEdition : public CaptureFixture, public ::testing::WithParamInterface<EditionCase> {
 protected:
  // The fixture is built from the parameter's edition, so each case loads a window with its own
  // titles and settings key.
  TitlePerEdition() : CaptureFixture(*GetParam().edition) {}
};

TEST_P(TitlePerEdition, CaptionAndProgramTitle) {
  // A fixed pad version so every edition's expected titles end in the same text.
  pad->version = u"4.4.0.12";
  window->Load();
  EXPECT_EQ(Form()->Caption(), GetParam().caption);
  EXPECT_EQ(globals.g_AppTitle, GetParam().app_title);
  // The placement lies under the edition's own key.
  EXPECT_NE(fake.registry.Find(kHkeyCurrentUser, ToUtf8(GetParam().edition->settings_key), "CapWinWidth"),
            nullptr);
}

// One case per edition; only the year part of the caption and title changes between them.
INSTANTIATE_TEST_SUITE_P(
    Editions, TitlePerEdition,
    ::testing::Values(EditionCase{&editions::k2014, u"Tavex Signature Capture2014.5.92.0 Scrivex V4.4.0.12",
                                  u"Plumeta2014.5.92.0 Scrivex V4.4.0.12"},
                      EditionCase{&editions::k2015_2, u"Tavex Signature Capture2015.5.92.0 Scrivex V4.4.0.12",
                                  u"Plumeta2015.5.92.0 Scrivex V4.4.0.12"},
                      EditionCase{&editions::k2017, u"Tavex Signature Capture2017.5.92.0 Scrivex V4.4.0.12",
                                  u"Plumeta2017.5.92.0 Scrivex V4.4.0.12"},
                      EditionCase{&editions::k2018_2, u"Tavex Signature Capture2018.5.92.0 Scrivex V4.4.0.12",
                                  u"Plumeta2018.5.92.0 Scrivex V4.4.0.12"}));

// The placement cases: saved texts, then the window's outer left and top and its client size.
struct PlacementCase {
  // Used as the generated test name.
  const char* name;
  // Saved texts in the order Saved takes them: top, left, width, height.
  const char *top, *left, *width, *height;
  // Expected values list left before top, the reverse of the saved texts above.
  double want_left, want_top, want_client_width, want_client_height;
};

class SavedPlacement : public WindowPlacement, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SavedPlacement, PlacesTheWindow) {
  const PlacementCase& c = GetParam();
  Saved(c.top, c.left, c.width, c.height);
  window->Load();
  EXPECT_EQ(Form()->Left(), c.want_left);
  EXPECT_EQ(Form()->Top(), c.want_top);
  EXPECT_EQ(Form()->ScaleWidth(), c.want_client_width);
  EXPECT_EQ(Form()->ScaleHeight(), c.want_client_height);
  // front() runs only when the check fails, and it fails only when at least one report exists.
  EXPECT_TRUE(Reports().empty()) << ToUtf8(Reports().front());
}

// Centred position of the design window on the 19200 x 10800 screen: 6997.5 and 3750.
constexpr double kCentredLeft = (19200 - 5205) / 2.0;
constexpr double kCentredTop = (10800 - 3300) / 2.0;

// A zero left or top, or any value that is not a number, makes Load centre the window at design
// size 5085 x 2895. A leading number is read ("1000twips" gives 1000), negatives become 0, and
// edges are capped with the saved size: left 18000 with width 6000 becomes 19200 - 6000 = 13200,
// top 9000 with height 3000 becomes 10800 - 3000 = 7800. Width 20000 gives left 19200 - 20000 =
// -800, and the client width is held to 19200 - 120 = 19080.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedPlacement,
    ::testing::Values(
        PlacementCase{"SavedValues", "1000", "2000", "6000", "3000", 2000, 1000, 6000, 3000},
        PlacementCase{"LeftZeroCentres", "1000", "0", "6000", "3000", kCentredLeft, kCentredTop, 5085, 2895},
        PlacementCase{"TopZeroCentres", "0", "2000", "6000", "3000", kCentredLeft, kCentredTop, 5085, 2895},
        PlacementCase{"NotANumberCentres", "1000", "2000", "wide", "3000", kCentredLeft, kCentredTop, 5085,
                      2895},
        PlacementCase{"NaNTextCentres", "NaN", "2000", "6000", "3000", kCentredLeft, kCentredTop, 5085, 2895},
        PlacementCase{"EmptyCentres", "", "2000", "6000", "3000", kCentredLeft, kCentredTop, 5085, 2895},
        PlacementCase{"LeadingNumberCounts", "1000twips", "2000.5", "6000", "3000", 2000.5, 1000, 6000, 3000},
        PlacementCase{"NegativeLeftBecomesZero", "1000", "-500", "6000", "3000", 0, 1000, 6000, 3000},
        PlacementCase{"NegativeTopBecomesZero", "-5000", "2000", "6000", "3000", 2000, 0, 6000, 3000},
        PlacementCase{"RightEdgeCap", "1000", "18000", "6000", "3000", 13200, 1000, 6000, 3000},
        PlacementCase{"BottomEdgeCap", "9000", "2000", "6000", "3000", 2000, 7800, 6000, 3000},
        // The upper cap comes last: a client wider than the screen puts the window
        // left of it, and the resize limit holds the outer width to the screen.
        PlacementCase{"WiderThanTheScreen", "1000", "100", "20000", "3000", -800, 1000, 19200 - 120, 3000},
        // A huge top is held by the bottom cap.
        PlacementCase{"HugeTopIsCapped", "1e30", "2000", "6000", "3000", 2000, 7800, 6000, 3000}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// The saved left of -500 is written back as "0", and on the next Load that zero triggers centring
// at design size.
TEST_F(WindowPlacement, ANegativeLeftIsSavedAsZeroSoTheNextLoadCentres) {
  Saved("1000", "-500", "6000", "3000");
  window->Load();
  EXPECT_EQ(Stored("CapWinLeft"), "0");
  window->Unload();
  window->Load();
  EXPECT_EQ(Form()->Left(), kCentredLeft);
  EXPECT_EQ(Form()->ScaleWidth(), 5085);
}

// Values the user can write that no window can take: reported (6 or 380) and
// the window stays at a place on the screen; what is saved then loads cleanly.
struct HostileCase {
  // Reports expected on the first Load only; the second Load must show none.
  const char* name;
  const char *top, *left, *width, *height;
  std::vector<String> reports;
};

class HostilePlacement : public WindowPlacement, public ::testing::WithParamInterface<HostileCase> {};

// Whatever the hostile input, the window must end with finite coordinates, at least partly on the
// 19200 x 10800 screen, and with a size between the 2200 x 1700 minimum and the screen.
TEST_P(HostilePlacement, IsReportedAndLandsOnTheScreen) {
  const HostileCase& c = GetParam();
  Saved(c.top, c.left, c.width, c.height);
  window->Load();
  EXPECT_EQ(Reports(), c.reports);
  fakes::FakeForm& form = *Form();
  EXPECT_TRUE(std::isfinite(form.Left()) && std::isfinite(form.Top()));
  EXPECT_GE(form.Left(), -form.Width());
  EXPECT_LE(form.Left(), 19200);
  EXPECT_GE(form.Top(), -form.Height());
  EXPECT_LE(form.Top(), 10800);
  EXPECT_GE(form.Width(), 2200);
  EXPECT_LE(form.Width(), 19200);
  EXPECT_GE(form.Height(), 1700);
  EXPECT_LE(form.Height(), 10800);

  // What was saved loads without a report.
  window->Unload();
  // Clearing the recorded boxes lets the second Load's reports be checked on their own.
  fake.boxes.boxes.clear();
  window->Load();
  EXPECT_TRUE(Reports().empty()) << ToUtf8(Reports().front());
}

const char16_t* const kInvalid = u"Invalid property value";

// Error 380 is reported once per property the window rejects, with the step shown in the report
// text; a huge width fails at two steps, a negative width at one. 1e39 fits a double but not a
// single-precision float, so it overflows (error 6) at a later step than 1e400, which fits
// neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePlacement,
    ::testing::Values(HostileCase{"HugeWidth",
                                  "1000",
                                  "2000",
                                  "1e30",
                                  "3000",
                                  {String(u"ERROR #380 SignCaptureForm:Form_Load:420 ") + kInvalid,
                                   String(u"ERROR #380 SignCaptureForm:Form_Load:440 ") + kInvalid}},
                      HostileCase{"HugeHeight",
                                  "1000",
                                  "2000",
                                  "6000",
                                  "1e30",
                                  {String(u"ERROR #380 SignCaptureForm:Form_Load:430 ") + kInvalid,
                                   String(u"ERROR #380 SignCaptureForm:Form_Load:450 ") + kInvalid}},
                      HostileCase{"NegativeWidth",
                                  "1000",
                                  "2000",
                                  "-5000",
                                  "3000",
                                  {String(u"ERROR #380 SignCaptureForm:Form_Load:440 ") + kInvalid}},
                      HostileCase{"BeyondSingle",
                                  "1000",
                                  "2000",
                                  "1e39",
                                  "3000",
                                  {u"ERROR #6 SignCaptureForm:Form_Load:240 Overflow"}},
                      HostileCase{"BeyondDouble",
                                  "1e400",
                                  "2000",
                                  "6000",
                                  "3000",
                                  {u"ERROR #6 SignCaptureForm:Form_Load:220 Overflow"}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Load records each control's design geometry and font once; later resizes scale from these
// numbers.
TEST_F(WindowPlacement, GetLocationRecordsTheButtonsThePadAndTheImageInControlOrder) {
  window->Load();
  // The original client size equals the design client size, 5085 x 2895.
  EXPECT_EQ(window->m_OrigScaleWidth, 5085);
  EXPECT_EQ(window->m_OrigScaleHeight, 2895);
  struct Want {
    const char16_t* name;
    std::int16_t left, top, width, height;
    float font;
  };
  // Expected in the form's control order; the signature control and the image are recorded with
  // font size 0.
  const Want want[] = {
      {u"m_CmdFingerprint", 1900, 2400, 1215, 495, 9},
      {u"m_CmdClose", 4530, -60, 570, 570, 18},
      {u"Scrivex1", 60, 0, 5055, 2415, 0},
      {u"m_CmdAccept", 4095, 2400, 960, 495, 11.25f},
      {u"m_CmdClear", 3240, 2400, 840, 495, 11.25f},
      {u"m_CmdNext", 1088, 2400, 705, 495, 11.25f},
      {u"m_CmdPrev", 0, 2400, 1080, 495, 11.25f},
      {u"m_FingerprintImage", 1725, 300, 1875, 1875, 0},
  };
  ASSERT_EQ(window->m_CtrlSizes.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const CtrlSizes& e = window->m_CtrlSizes[i];
    EXPECT_EQ(e.Name, want[i].name);
    // Both the Name and Control fields hold the control's name.
    EXPECT_EQ(e.Control, want[i].name);
    EXPECT_EQ(e.Left, want[i].left) << i;
    EXPECT_EQ(e.Top, want[i].top) << i;
    EXPECT_EQ(e.Width, want[i].width) << i;
    EXPECT_EQ(e.Height, want[i].height) << i;
    EXPECT_EQ(e.FontSize, want[i].font) << i;
  }
  // TName looks up the control's type name through the form passed in.
  EXPECT_EQ(window->m_CtrlSizes[0].TName(*Form()), u"CommandButton");
  EXPECT_EQ(window->m_CtrlSizes[2].TName(*Form()), u"Scrivex");
  EXPECT_EQ(window->m_CtrlSizes[7].TName(*Form()), u"Image");
}

TEST_F(WindowPlacement, FingerprintReaderMissingReportsTheDriverHintAndLoadsOn) {
  // With fingerprinting switched on and no reader factory registered, creating the reader fails
  // with 429, and the report gets the driver hint appended.
  globals.g_FingerprintEnabled = true;
  window->Load();
  EXPECT_EQ(Reports(),
            (std::vector<String>{u"ERROR #429 SignCaptureForm:Form_Load:90 ActiveX component can't create "
                                 u"object.  Check Tavex Dactyq fingerprint driver is installed."}));
  EXPECT_EQ(window->m_FingerprintReader, nullptr);
  // The load still finishes: all eight controls are recorded and the last log message is the
  // Form_Load exit line.
  EXPECT_EQ(window->m_CtrlSizes.size(), 8u);
  EXPECT_EQ(NewLogMessages().back(), "  <Form_Load");
  // The report is logged (ErrBox) with an empty source.
  const auto lines = LogLines();
  // Matches the logged copy of the report: a source column of 25 spaces, then a colon, then the
  // text.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with(std::string(25, ' ') + ":") && l.ends_with("fingerprint driver is installed.");
  }));
}

// Without a reader the Fingerprint button stays hidden at every activation.
TEST_F(WindowPlacement, WithoutAReaderTheFingerprintButtonStaysHidden) {
  // Each Activate writes Visible=False on the fingerprint button, because no reader was created.
  globals.g_FingerprintEnabled = true;
  window->Load();
  Form()->ClearRecords();
  Form()->Activate();
  Form()->Activate();
  EXPECT_EQ(Form()->Records(),
            (std::vector<std::string>{"m_CmdFingerprint.Visible=False", "m_CmdFingerprint.Visible=False"}));
}

// Another error creating the reader is reported without the hint; the window loads on.
TEST_F(WindowPlacement, AnotherReaderCreationErrorHasNoHint) {
  globals.g_FingerprintEnabled = true;
  // The reader factory raises 70, which is reported with step 90 but without the driver hint.
  fake.objects.Register(kFingerprintReaderProgId, []() -> ObjectRef { Raise(err::kPermissionDenied); });
  window->Load();
  EXPECT_EQ(Reports(), (std::vector<String>{u"ERROR #70 SignCaptureForm:Form_Load:90 Permission denied"}));
  EXPECT_EQ(window->m_FingerprintReader, nullptr);
  EXPECT_EQ(NewLogMessages().back(), "  <Form_Load");
}

TEST_F(WindowPlacement, OnlyTheReaderCreationCarriesTheDriverHint) {
  globals.g_FingerprintEnabled = true;
  // The reader is created here, so the 429 raised by the pad's #25 switch at step 480 carries no
  // hint: the hint follows the reader creation step, not the error number.
  fake.objects.Register(kFingerprintReaderProgId, [] { return ObjectRef(); });
  pad->Fail("#25", 429);
  window->Load();
  EXPECT_EQ(Reports(),
            (std::vector<String>{u"ERROR #429 SignCaptureForm:Form_Load:480 ActiveX component can't create "
                                 u"object"}));
}

TEST_F(WindowPlacement, AFailedStepIsReportedAndTheLoadGoesOn) {
  // With no log object, both Form_Load log lines fail with 91; each failure is reported and the
  // load continues.
  globals.g_Log.reset();  // no log: both log lines fail with 91
  window->Load();
  const String missing = u"Object variable or With block variable not set";
  const auto texts = Reports();
  // Each ErrBox first reports its own missing log in a plain box.
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"ERROR #91 SignCaptureForm:Form_Load:210 " + missing),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"ERROR #91 SignCaptureForm:Form_Load:550 " + missing),
            texts.end());
  // The width was still written, so the steps between the two failed log lines ran.
  EXPECT_EQ(Stored("CapWinWidth"), "5085");  // steps between ran
}

// --- Resizing

class WindowResize : public WindowPlacement {
 protected:
  // Every resize test starts from a loaded window.
  void SetUp() override { LoadWindow(); }
  // The property writes on one control since the last clear, in order.
  std::vector<std::string> WritesOf(const std::string& control) const {
    // Matching on "control." keeps one control's writes apart from those of a control whose name
    // merely starts the same way.
    std::vector<std::string> out;
    for (const auto& r : Form()->Records()) {
      if (r.starts_with(control + ".")) out.push_back(r);
    }
    return out;
  }
  // Counts exact matches, used to show a size was written once and not repeatedly.
  std::size_t Count(const std::string& record) const {
    const auto& r = Form()->Records();
    return static_cast<std::size_t>(std::count(r.begin(), r.end(), record));
  }
};

TEST_F(WindowResize, TooSmallGrowsToTheMinimumAndTheControlsScaleToIt) {
  // The 1000 x 1000 request grows to the 2200 x 1700 minimum, and each dimension is written
  // exactly once.
  Form()->UserResize(1000, 1000);
  EXPECT_EQ(Form()->Width(), 2200);
  EXPECT_EQ(Form()->Height(), 1700);
  EXPECT_EQ(Count("Form.Height=1700"), 1u);
  EXPECT_EQ(Count("Form.Width=2200"), 1u);
  // Ratios compare client sizes, outer minus frame: 2080 / 5085 ≈ 0.409 and 1295 / 2895 ≈ 0.447.
  const double wr = (2200.0 - 120) / 5085, hr = (1700.0 - 405) / 2895;
  EXPECT_DOUBLE_EQ(window->m_WidthRatio, wr);
  EXPECT_DOUBLE_EQ(window->m_HeightRatio, hr);
  // Positions are rounded half up: 4095 x 0.409 ≈ 1675.2 becomes 1675.
  EXPECT_EQ(CDbl(Form()->Property(u"m_CmdAccept", u"Left")), std::floor(4095 * wr + 0.5));
  EXPECT_EQ(CDbl(Form()->Property(u"m_CmdAccept", u"Top")), std::floor(2400 * hr + 0.5));
  // 11.25 x 0.409 ≈ 4.6, which is raised to the floor of 5.
  EXPECT_EQ(CSng(Form()->Property(u"m_CmdAccept", u"FontSize")), 5);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(WindowResize, HalfTheSizeScalesPositionsAndFonts) {
  // The client becomes exactly half the design size, so both ratios are exactly 0.5.
  Form()->UserResize(5085 / 2.0 + 120, 2895 / 2.0 + 405);
  EXPECT_EQ(window->m_WidthRatio, 0.5);
  EXPECT_EQ(window->m_HeightRatio, 0.5);
  // Writes go in the order Left, Width, Height, Top, FontSize; the close button's top of -60
  // scales to -30 and its font of 18 to 9.
  EXPECT_EQ(WritesOf("m_CmdClose"),
            (std::vector<std::string>{"m_CmdClose.Left=2265", "m_CmdClose.Width=285", "m_CmdClose.Height=285",
                                      "m_CmdClose.Top=-30", "m_CmdClose.FontSize=9"}));
  // Fonts are not rounded: 11.25 x 0.5 = 5.625, while 9 x 0.5 = 4.5 rises to 5.
  EXPECT_EQ(WritesOf("m_CmdAccept").back(), "m_CmdAccept.FontSize=5.625");
  EXPECT_EQ(WritesOf("m_CmdFingerprint").back(), "m_CmdFingerprint.FontSize=5");
  // Halves round up: 5055 / 2 = 2527.5 gives 2528, and 2415 / 2 = 1207.5 gives 1208; font size 0
  // gets no font write.
  EXPECT_EQ(WritesOf("Scrivex1"), (std::vector<std::string>{"Scrivex1.Left=30", "Scrivex1.Width=2528",
                                                            "Scrivex1.Height=1208", "Scrivex1.Top=0"}));
  EXPECT_EQ(WritesOf("m_FingerprintImage").size(), 4u);  // no font on an image
  // Only recorded controls are scaled, so the timer gets no writes.
  EXPECT_TRUE(WritesOf("ActivelySigningTimer").empty());
}

TEST_F(WindowResize, SizesComeFromTheDesignNotFromTheLastResize) {
  // Shrinking and then returning to the design outer size 5205 x 3300 restores the exact design
  // values, because each resize scales from the recorded originals; compounding would lose the
  // 1088.
  Form()->UserResize(3001, 2001);
  Form()->UserResize(5205, 3300);
  EXPECT_EQ(CDbl(Form()->Property(u"m_CmdNext", u"Left")), 1088);
  EXPECT_EQ(CDbl(Form()->Property(u"m_CmdNext", u"Width")), 705);
  EXPECT_EQ(CSng(Form()->Property(u"m_CmdNext", u"FontSize")), 11.25f);
}

TEST_F(WindowResize, MinimisedOrMaximisedScalesNothing) {
  // Neither a minimised nor a maximised window gets any property writes.
  Form()->SetState(WindowState::kMinimized);
  Form()->SetState(WindowState::kMaximized);
  EXPECT_TRUE(Form()->Records().empty());
}

TEST_F(WindowResize, LargerThanTheScreenIsHeldToTheScreen) {
  // Both dimensions are held to the 19200 x 10800 screen.
  Form()->UserResize(30000, 20000);
  EXPECT_EQ(Form()->Width(), 19200);
  EXPECT_EQ(Form()->Height(), 10800);
}

// When the screen is smaller than the minimum, the screen limit wins and each size is written only
// once, so resizing does not loop.
TEST_F(WindowResize, AScreenSmallerThanTheMinimumWinsAndTheResizeEnds) {
  fake.forms.screen_width = 2000;
  fake.forms.screen_height = 1500;
  Form()->UserResize(1000, 1000);
  EXPECT_EQ(Form()->Width(), 2000);
  EXPECT_EQ(Form()->Height(), 1500);
  EXPECT_EQ(Count("Form.Width=2000"), 1u);
  EXPECT_EQ(Count("Form.Height=1500"), 1u);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(WindowResize, AScreenThatReportsNoSizeSetsNoUpperLimit) {
  // A screen size of zero sets no upper limit: the height of 30000 stays, while the width still
  // rises to the 2200 minimum.
  fake.forms.screen_width = 0;
  fake.forms.screen_height = 0;
  Form()->UserResize(1000, 30000);
  EXPECT_EQ(Form()->Width(), 2200);
  EXPECT_EQ(Form()->Height(), 30000);
}

TEST_F(WindowResize, AWindowManagerThatRefusesTheSizeCannotKeepItGoing) {
  // The window manager caps the width at 2100 and resizes again each time; the 2200 request may
  // repeat, but no more than three times.
  fake.forms.max_outer_width = 2100;  // below the minimum; answers each request with a resize
  Form()->UserResize(1000, 1900);
  EXPECT_EQ(Form()->Width(), 2100);
  EXPECT_GE(Count("Form.Width=2200"), 1u);
  EXPECT_LE(Count("Form.Width=2200"), 3u);
  // Scaling uses the width the window actually got, (2100 - 120) / 5085, not the width requested.
  EXPECT_DOUBLE_EQ(window->m_WidthRatio, (2100.0 - 120) / 5085);  // scaled to what the window got
}

TEST_F(WindowResize, AControlThatRefusesAPropertyIsReportedAndTheRestIsSet) {
  // The refused Width raises 380, reported once from ResizeControls; the remaining writes for this
  // control and later controls still happen.
  Form()->refuse = {"m_CmdAccept.Width"};
  Form()->UserResize(3001, 2001);
  EXPECT_EQ(Reports(),
            (std::vector<String>{u"ERROR #380 SignCaptureForm:ResizeControls:100  Invalid property value"}));
  const auto writes = WritesOf("m_CmdAccept");
  // The control keeps all five records in the normal order, Height third and FontSize last.
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_TRUE(writes[2].starts_with("m_CmdAccept.Height="));
  EXPECT_TRUE(writes[4].starts_with("m_CmdAccept.FontSize="));
  EXPECT_EQ(WritesOf("m_FingerprintImage").size(), 4u);
}

TEST_F(WindowResize, ScaleFontSizeTakesTheSmallerRatioAndNeverGoesBelowFive) {
  struct Case {
    double height_ratio, width_ratio;
    float font, want;
  };
  // The font is scaled by the smaller ratio, then raised to at least 5: 0.5 x 11.25 = 5.625, 0.5 x
  // 9 = 4.5 gives 5, 2 x 11.25 = 22.5, 0.1 x 18 = 1.8 gives 5, and an unscaled 4 also becomes 5.
  for (const Case& c : {Case{0.5, 0.75, 11.25f, 5.625f}, Case{0.75, 0.5, 9, 5}, Case{2, 3, 11.25f, 22.5f},
                        Case{0.1, 0.1, 18, 5}, Case{1, 1, 4, 5}}) {
    window->m_HeightRatio = c.height_ratio;
    window->m_WidthRatio = c.width_ratio;
    EXPECT_EQ(window->ScaleFontSize(c.font), c.want)
        << c.height_ratio << " " << c.width_ratio << " " << c.font;
  }
}

// --- Top-most

TEST_F(WindowResize, SetTopmostNeitherMovesNorResizes) {
  window->SetTopmost(true);
  window->SetTopmost(false);
  // The only records are the two SetTopmost calls; no Left, Top, Width or Height is written.
  EXPECT_EQ(Form()->Records(), (std::vector<std::string>{"SetTopmost(True,3)", "SetTopmost(False,3)"}));
}

// --- Closing and unloading

class WindowClosing : public WindowPlacement {
 protected:
  // Each closing test starts with the window loaded and signing on a pad with an LCD.
  void SetUp() override { LoadWindowSigningOnLcdPad(); }
};

TEST_F(WindowClosing, TheSignersCloseSetsTheInkModeRaisesTheEventOnceAndSaves) {
  Form()->SetLeft(1234);
  // The signer's close box sets LCD ink mode first, raises UserClosingDisplay once, and saves the
  // moved left of 1234.
  Form()->CloseBox();
  EXPECT_FALSE(window->IsLoaded());
  ASSERT_FALSE(pad->Calls().empty());
  EXPECT_EQ(pad->Calls().front(), "LcdInkMode=1");
  EXPECT_EQ(events->events, std::vector<std::string>{"UserClosingDisplay"});
  EXPECT_EQ(Stored("CapWinLeft"), "1234");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(WindowClosing, UnloadingByTheProgramDoesTheSameWithoutTheEvent) {
  Form()->SetTop(4321);
  // Unloading from code also sets ink mode and saves the top, but raises no event.
  window->Unload();
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_EQ(pad->Calls().front(), "LcdInkMode=1");
  EXPECT_TRUE(events->events.empty());
  EXPECT_EQ(Stored("CapWinTop"), "4321");
}

TEST_F(WindowClosing, NoInkModeWithoutAConnectedLcdPadWhoseTabletIsOn) {
  struct Case {
    bool has_lcd, connected;
    std::int32_t tablet;
  };
  // Each case removes one condition for ink mode: no LCD, pad not connected, or tablet state 0.
  for (const Case& c : {Case{false, true, 1}, Case{true, false, 1}, Case{true, true, 0}}) {
    // The close in the previous round unloaded the window, so each round loads it again.
    window->Load();
    pad->SetTabletState(c.tablet);
    pad->connected = c.connected;
    globals.g_HasLcd = c.has_lcd;
    pad->ClearCalls();
    Form()->CloseBox();
    for (const auto& call : pad->Calls())
      EXPECT_NE(call, "LcdInkMode=1") << c.has_lcd << c.connected << c.tablet;
    // Restores the connection so the next round's Load runs against a connected pad.
    pad->connected = true;
  }
}

TEST_F(WindowClosing, AFailedTabletStateReadIsReportedAndTheStepsInsideStillRun) {
  // The failed TabletState read is reported from Form_QueryUnload, yet ink mode is still set and
  // the event still raised.
  pad->Fail("TabletState", 91);
  Form()->CloseBox();
  EXPECT_EQ(Reports(),
            (std::vector<String>{u"ERROR #91 SignCaptureForm:Form_QueryUnload:10 Object variable or With "
                                 u"block variable not set"}));
  EXPECT_EQ(pad->Calls().front(), "LcdInkMode=1");
  EXPECT_EQ(events->events, std::vector<std::string>{"UserClosingDisplay"});
}

TEST_F(WindowClosing, UnloadReleasesTheFingerprintReader) {
  // Any reader object left on the window is dropped by Unload.
  window->m_FingerprintReader = std::make_shared<fakes::FakePadControl>();
  window->Unload();
  EXPECT_EQ(window->m_FingerprintReader, nullptr);
}

}  // namespace
}  // namespace plumeta
