// Display control: Display, Hide, ClearPadDisplay, ClearTheLCD, DisableCapture,
// DisplayContent, AcceptsDisplayContent, Annotation, TimeStamp and DoCommand.
#include "DeviceStateFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

const std::string kKeyReset = "KeyString=\"7E3A91C4B58D26F1\"";
const std::string kNotSet = " Object variable or With block variable not set";

class DisplayControl : public DeviceStateFixture {
 protected:
  DisplayControl() {
    pad->SetTabletLogicalXSize(2000);
    pad->SetTabletLogicalYSize(600);
    Mark();
  }

  // The window's showing, hiding and placing in front, in order (top-most
  // changes without their flags).
  Calls WindowMoves() const {
    Calls out;
    for (const auto& record : Form()->Records()) {
      if (record == "Show" || record == "Hide" || record == "BringToTop") out.push_back(record);
      if (record.rfind("SetTopmost(", 0) == 0) out.push_back(record.substr(0, record.find(',')) + ")");
    }
    return out;
  }

  // Makes the pad one with an LCD that has gone; the signer declines to retry.
  void DisconnectedLcdPad() {
    globals.g_HasLcd = true;
    globals.g_LcdXSize = 320;
    globals.g_LcdYSize = 240;
    pad->connected = false;
    fake.boxes.answers.clear();
  }
};

// --- Display

TEST_F(DisplayControl, DisplayArmsThePadAndPlacesTheWindowAsConfigured) {
  if (!ReconnectAnswers()) GTEST_SKIP() << "ReconnectIfNeeded does not answer yet";
  const struct {
    bool hide, top;
    Calls moves;
  } cases[] = {
      {true, true, {"Hide"}},
      {true, false, {"Hide"}},
      {false, true, {"Show", "SetTopmost(True)"}},
      {false, false, {"Show", "BringToTop", "SetTopmost(True)", "SetTopmost(False)"}},
  };
  for (const auto& c : cases) {
    globals.g_HideCapWin = c.hide;
    globals.g_TopWin = c.top;
    pad->SettimeStamp(u"");
    Mark();
    EXPECT_TRUE(device->Display());
    EXPECT_EQ(PadCallsOfDevice(),
              (Calls{kKeyReset, "EncryptionMode=0", "SigCompressionMode=0", "TabletState=1",
                     "SetPenEventMask(3)", "SetSigningArea(0,0,0,2000,600)", "#80()"}))
        << c.hide << c.top;
    EXPECT_EQ(WindowMoves(), c.moves) << c.hide << c.top;
    EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
    EXPECT_EQ(Trace(), (Calls{">Display"}));
    EXPECT_TRUE(fake.boxes.boxes.empty());
  }
  // A pad with its own time stamp is not asked for one.
  pad->SettimeStamp(u"2024-03-05");
  Mark();
  device->Display();
  EXPECT_EQ(PadCallsOfDevice().back(), "SetSigningArea(0,0,0,2000,600)");
}

TEST_F(DisplayControl, DisplayOnAConnectedLcdPadAsksNothingAndDrawsOnTheLcd) {
  if (!ReconnectAnswers()) GTEST_SKIP() << "ReconnectIfNeeded does not answer yet";
  globals.g_HasLcd = true;
  globals.g_LcdXSize = 320;
  globals.g_LcdYSize = 240;
  window->InitLcdBtnDims();  // as DetectDevice does on an LCD pad
  pad->SettimeStamp(u"stamp");
  for (bool buttons : {true, false}) {
    globals.g_LcdButtonsEnabled = buttons;
    Mark();
    EXPECT_TRUE(device->Display());
    const Calls calls = PadCallsOfDevice();
    const Calls armed{kKeyReset,
                      "EncryptionMode=0",
                      "SigCompressionMode=0",
                      "TabletState=1",
                      "SetPenEventMask(3)",
                      "SetSigningArea(0,0,0,2000,600)",
                      "SetLcdInkArea(0,0,320,240)"};
    ASSERT_GT(calls.size(), armed.size());
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 7), armed);
    EXPECT_TRUE(fake.boxes.boxes.empty());
  }
}

TEST_F(DisplayControl, DisplayEndsAtItsGuardsAndAtADeclinedReconnect) {
  WithoutWindow();
  EXPECT_FALSE(device->Display());
  EXPECT_EQ(Trace(), (Calls{">Display", "    <Display FAIL SignCaptureForm Is Nothing"}));

  Mark();
  WindowWithoutPadControl();
  EXPECT_FALSE(device->Display());
  EXPECT_EQ(Trace(), (Calls{">Display", "    <Display FAIL Scrivex Is Nothing"}));

  device->m_SignCaptureForm = window;
  DisconnectedLcdPad();
  Mark();
  EXPECT_FALSE(device->Display());
  EXPECT_EQ(Trace(), (Calls{">Display", "    <Display Reconnect FAIL Disconnect"}));
  EXPECT_TRUE(PadCallsOfDevice().empty());
  EXPECT_TRUE(WindowMoves().empty());
}

// --- Hide

TEST_F(DisplayControl, HideHidesTheWindowAndWithoutOneOnlyLogs) {
  device->Hide();
  EXPECT_EQ(WindowMoves(), (Calls{"Hide"}));
  EXPECT_TRUE(Trace().empty());
  WithoutWindow();
  device->Hide();
  EXPECT_EQ(Trace(), (Calls{"  <Hide FAIL SignCaptureForm Is Nothing"}));
}

// --- ClearPadDisplay and ClearTheLCD

TEST_F(DisplayControl, ClearPadDisplayClearsInkAndKeyAndLeavesTheTabletAsItWas) {
  pad->points = 57;
  pad->SetTabletState(1);
  Mark();
  device->ClearPadDisplay();
  EXPECT_EQ(PadCallsOfDevice(), (Calls{"ClearTablet()", kKeyReset, "EncryptionMode=0", kKeyReset}));
  EXPECT_EQ(pad->points, 0);
  EXPECT_EQ(pad->TabletState(), 1);
  EXPECT_EQ(Trace(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(DisplayControl, ClearPadDisplayOnAConnectedLcdPadClearsTheLcdFirst) {
  if (!ReconnectAnswers()) GTEST_SKIP() << "ReconnectIfNeeded does not answer yet";
  globals.g_HasLcd = true;
  pad->SetTabletState(0);
  Mark();
  device->ClearPadDisplay();
  EXPECT_EQ(PadCallsOfDevice(), (Calls{"TabletState=1", "ClearLCD()", "TabletState=0", "ClearTablet()",
                                       kKeyReset, "EncryptionMode=0", kKeyReset}));
  EXPECT_EQ(Trace(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay"}));
}

TEST_F(DisplayControl, ClearPadDisplayOnAGoneLcdPadAsksNothingAndKeepsInkAndKey) {
  DisconnectedLcdPad();
  pad->points = 57;
  device->ClearPadDisplay();
  EXPECT_TRUE(fake.boxes.boxes.empty());
  EXPECT_TRUE(PadCallsOfDevice().empty());
  EXPECT_EQ(pad->points, 57);
  EXPECT_EQ(Trace(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay FAIL Disconnect"}));
}

TEST_F(DisplayControl, ClearPadDisplayWithoutWindowOrPadControlLogsItsGuard) {
  WithoutWindow();
  device->ClearPadDisplay();
  EXPECT_EQ(Trace(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay FAIL SignCaptureForm Is Nothing"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // A window without its pad control: the fingerprint is cleared first (the window reports its own failure).
  Mark();
  WindowWithoutPadControl();
  device->ClearPadDisplay();
  EXPECT_EQ(Trace(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay FAIL Scrivex Is Nothing"}));
  for (const auto& box : BoxTexts()) EXPECT_EQ(box.find("PlumetaZEVDevice"), std::string::npos) << box;
}

TEST_F(DisplayControl, ClearTheLcdSwitchesAClosedTabletOnOnlyForThePadsOwnClear) {
  pad->SetTabletState(0);
  Mark();
  device->ClearTheLCD();
  EXPECT_EQ(pad->Calls(), (Calls{"TabletState=1", "ClearLCD()", "TabletState=0"}));
  EXPECT_EQ(pad->TabletState(), 0);

  // An open tablet: the window clears the LCD; the tablet is not touched.
  pad->SetTabletState(1);
  Mark();
  device->ClearTheLCD();
  for (const auto& call : pad->Calls()) EXPECT_EQ(call.rfind("TabletState=", 0), std::string::npos) << call;
}

TEST_F(DisplayControl, APadWithoutItsOwnLcdClearGivesOneReportAndIsSwitchedOffAgain) {
  pad->Fail("ClearLCD", err::kNoSuchMember);
  device->ClearTheLCD();
  EXPECT_EQ(BoxTexts(),
            (Calls{"ERROR #438 PlumetaZEVDevice:ClearTheLCD:40 Object doesn't support this property "
                   "or method"}));
  EXPECT_EQ(pad->Calls(), (Calls{"TabletState=1", "ClearLCD()", "TabletState=0"}));
}

TEST_F(DisplayControl, ClearTheLcdIsQuietAboutAMissingObjectOnceTerminating) {
  WithoutWindow();
  device->ClearTheLCD();
  EXPECT_EQ(BoxTexts(), (Calls{"ERROR #91 PlumetaZEVDevice:ClearTheLCD:10" + kNotSet,
                               "ERROR #91 PlumetaZEVDevice:ClearTheLCD:20" + kNotSet}));
  Mark();
  globals.g_Terminating = true;
  device->ClearTheLCD();
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // Other errors are still reported.
  device->m_SignCaptureForm = window;
  pad->Fail("TabletState", err::kPermissionDenied);
  device->ClearTheLCD();
  EXPECT_EQ(BoxTexts().front(), "ERROR #70 PlumetaZEVDevice:ClearTheLCD:10 Permission denied");
}

// --- DisableCapture

TEST_F(DisplayControl, DisableCaptureShrinksTheSigningAreaAndClearsAnLcd) {
  if (!ReconnectAnswers()) GTEST_SKIP() << "ReconnectIfNeeded does not answer yet";
  device->DisableCapture();
  EXPECT_EQ(PadCallsOfDevice(), (Calls{"SetSigningArea(1,0,0,1,1)"}));
  EXPECT_TRUE(Trace().empty());

  globals.g_HasLcd = true;
  Mark();
  device->DisableCapture();
  const Calls calls = PadCallsOfDevice();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "SetSigningArea(1,0,0,1,1)");
  EXPECT_EQ(calls.back(), "LcdInkMode=1");
}

TEST_F(DisplayControl, DisableCaptureEndsAtItsGuardsAndAtADeclinedReconnect) {
  const bool reconnect_built = ReconnectAnswers();
  DisconnectedLcdPad();
  device->DisableCapture();
  EXPECT_EQ(Trace(), (Calls{"    <DisableCapture Reconnect FAIL Disconnect"}));
  EXPECT_TRUE(PadCallsOfDevice().empty());
  if (reconnect_built) {
    ASSERT_EQ(fake.boxes.boxes.size(), 1u);  // unlike ClearPadDisplay, it asks
    EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kQuestion);
  }

  Mark();
  WithoutWindow();
  device->DisableCapture();
  EXPECT_EQ(Trace(), (Calls{"    <DisableCapture FAIL SignCaptureForm Is Nothing"}));
  Mark();
  WindowWithoutPadControl();
  device->DisableCapture();
  EXPECT_EQ(Trace(), (Calls{"    <DisableCapture FAIL Scrivex Is Nothing"}));
}

// --- DisplayContent and AcceptsDisplayContent

TEST_F(DisplayControl, DisplayContentHandsTheTextToTheWindowAndDrawsNothing) {
  String text = u"Please sign here";
  device->SetDisplayContent(text);
  EXPECT_EQ(Trace(), (Calls{">DisplayContent"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  Mark();
  WithoutWindow();
  device->SetDisplayContent(text);
  EXPECT_EQ(Trace(), (Calls{">DisplayContent", "    <DisplayContent FAIL SignCaptureForm Is Nothing"}));
}

TEST_F(DisplayControl, AcceptsDisplayContentTellsWhatTheLastDetectionFoundWithoutAWindow) {
  WithoutWindow();
  EXPECT_FALSE(device->AcceptsDisplayContent());
  globals.g_AcceptsDisplayContent = true;
  EXPECT_TRUE(device->AcceptsDisplayContent());
  EXPECT_EQ(Trace(), (Calls{"><AcceptsDisplayContent=False", "><AcceptsDisplayContent=True"}));
}

// --- Annotation and TimeStamp

TEST_F(DisplayControl, AnnotationSwitchesTheUnnamedMembersOnAndSetsTheText) {
  for (const char16_t* text : {u"Signed for Jo", u""}) {
    Mark();
    device->SetAnnotation(text);
    EXPECT_EQ(device->m_Annotation, text);
    EXPECT_EQ(pad->Calls(), (Calls{"#23=True", "#24=True", "AnnotationText=\"" + ToUtf8(text) + "\""}));
    EXPECT_TRUE(Trace().empty());
  }
}

TEST_F(DisplayControl, TimeStampPutSwitchesTheImageStampOnAndGetReadsItBack) {
  device->SetTimeStamp(u"05.03.2024 08:08");
  EXPECT_EQ(pad->Calls(), (Calls{"ImageTimeStamp=True", "timeStamp=\"05.03.2024 08:08\""}));
  EXPECT_EQ(device->TimeStamp(), u"05.03.2024 08:08");
  EXPECT_TRUE(Trace().empty());
}

TEST_F(DisplayControl, AnnotationAndTimeStampLogTheirGuards) {
  WindowWithoutPadControl();
  device->SetAnnotation(u"x");
  device->SetTimeStamp(u"x");
  EXPECT_EQ(device->TimeStamp(), u"");
  EXPECT_EQ(Trace(),
            (Calls{"  <Annotation FAIL Scrivex Is Nothing", "  <SetTimeStamp FAIL Scrivex Is Nothing",
                   "  <TimeStamp FAIL Scrivex Is Nothing"}));
  Mark();
  WithoutWindow();
  device->SetAnnotation(u"x");
  device->SetTimeStamp(u"x");
  EXPECT_EQ(device->TimeStamp(), u"");
  EXPECT_EQ(Trace(), (Calls{"  <Annotation FAIL SignCaptureForm Is Nothing",
                            "  <SetTimeStamp FAIL SignCaptureForm Is Nothing",
                            "  <TimeStamp FAIL SignCaptureForm Is Nothing"}));
  EXPECT_EQ(device->m_Annotation, u"");
}

TEST_F(DisplayControl, TimeStampPutAndGetShareOneLabel) {
  pad->Fail("timeStamp", err::kPermissionDenied);
  device->SetTimeStamp(u"x");
  device->TimeStamp();
  EXPECT_EQ(BoxTexts(), (Calls{"ERROR #70 PlumetaZEVDevice:ISigDevice_TimeStamp:60 Permission denied",
                               "ERROR #70 PlumetaZEVDevice:ISigDevice_TimeStamp:50 Permission denied"}));
}

// --- DoCommand

TEST_F(DisplayControl, DoCommandGivesTheWindowHandleForHwndOnly) {
  const Variant handle = device->DoCommand(u"HWND", Empty{}, Empty{}, Empty{});
  ASSERT_TRUE(std::holds_alternative<std::int32_t>(handle));
  EXPECT_EQ(std::get<std::int32_t>(handle), Form()->Handle());
  for (const char16_t* name : {u"hwnd", u"Hwnd", u"HWND ", u""}) {
    const Variant other = device->DoCommand(name, std::int32_t{1}, String(u"a"), Empty{});
    ASSERT_TRUE(std::holds_alternative<std::int16_t>(other));
    EXPECT_EQ(std::get<std::int16_t>(other), 0);
  }
  EXPECT_TRUE(Trace().empty());
}

TEST_F(DisplayControl, DoCommandWithoutAWindowOrItsHandleGivesZero) {
  WindowWithoutPadControl();
  const Variant unloaded = device->DoCommand(u"HWND", Empty{}, Empty{}, Empty{});
  EXPECT_EQ(std::get<std::int16_t>(unloaded), 0);
  EXPECT_EQ(BoxTexts(), (Calls{"ERROR #91 PlumetaZEVDevice:ISigDevice_DoCommand:30" + kNotSet}));
  Mark();
  WithoutWindow();
  const Variant none = device->DoCommand(u"HWND", Empty{}, Empty{}, Empty{});
  EXPECT_EQ(std::get<std::int16_t>(none), 0);
  EXPECT_TRUE(fake.boxes.boxes.empty());
  EXPECT_TRUE(Trace().empty());
}

}  // namespace
}  // namespace plumeta
