// Display control: Display, Hide, ClearPadDisplay, ClearTheLCD, DisableCapture,
// DisplayContent, AcceptsDisplayContent, Annotation, TimeStamp and DoCommand.
#include "DeviceFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

// The key assignment the device writes whenever it resets the pad's key; it opens every arming
// sequence and appears twice in each ClearPadDisplay, around "EncryptionMode=0".
const std::string kKeyReset = "KeyString=\"7E3A91C4B58D26F1\"";
// Starts with a space because it is appended straight after the step label, so "ClearTheLCD:10" +
// kNotSet reads "ClearTheLCD:10 Object variable ...".
const std::string kNotSet = " Object variable or With block variable not set";

// Starts from an initialized device and a pad with a logical tablet size of 2000 x 600. That is
// why every expected arming sequence holds "SetSigningArea(0,0,0,2000,600)".
class DisplayControl : public DeviceFixture {
 protected:
  DisplayControl() : DeviceFixture(kInitialized) {
    pad->SetTabletLogicalXSize(2000);
    pad->SetTabletLogicalYSize(600);
    // Forgets the size setters just recorded, so each test compares only the calls its own steps
    // make.
    Mark();
  }

  // The window's showing, hiding and placing in front, in order (top-most
  // changes without their flags).
  Calls WindowMoves() const {
    // Filters the form's records down to window placement. Calls such as drawing or property
    // writes are dropped so the cases can compare placement alone.
    Calls out;
    for (const auto& record : Form()->Records()) {
      if (record == "Show" || record == "Hide" || record == "BringToTop") out.push_back(record);
      // Cuts the record at its first comma and closes it again, so a record
      // "SetTopmost(True,<flags>)" is kept as "SetTopmost(True)".
      if (record.rfind("SetTopmost(", 0) == 0) out.push_back(record.substr(0, record.find(',')) + ")");
    }
    return out;
  }

  // Opens the pad as the host does (DetectDevice, the LCD laid out as the
  // settings say), then forgets what that recorded.
  void OpenPad(bool lcd_buttons) {
    // Set before DetectDevice, because detection reads it when it lays out the LCD. Changing it
    // after OpenPad has no effect on the layout the later calls use.
    globals.g_LcdButtonsEnabled = lcd_buttons;
    // An ASSERT inside a void helper returns only from the helper, so a failed detection shows up
    // as this failure while the calling test still runs on.
    ASSERT_TRUE(device->DetectDevice());
    Mark();
  }

  // Makes the pad an opened LCD pad that has gone; the signer declines to retry.
  void DisconnectedLcdPad() {
    OpenPad(true);
    // A pad marked not connected makes the next call that needs the LCD try to reconnect. With no
    // queued answers the retry question is declined, which the tests see as "Reconnect FAIL
    // Disconnect".
    pad->connected = false;
    fake.boxes.answers.clear();
  }

  // The log lines of one LCD button shown for the first time: its image drawn
  // into background memory, then copied to the display.
  static Calls ButtonShownLog(const std::string& text, int top) {
    // Both labels used here, "CLR" and "OK ", come out 26 x 21, so one rectangle serves both.
    const std::string rect = " XSize=26 YSize=21";
    // The text is written one pixel below the button's top, and the refresh then copies from the
    // top itself. For top 134 the write uses Y=135 and the refresh Y=134, matching
    // "#103(1,3,1,135,...)" and "#105(3,0,134,...)" in the pad calls.
    return {"SignCaptureForm|>>LCDWriteString(Dest=1 Mode=3 X=1 Y=" + std::to_string(top + 1) + rect +
                " Text=" + text,
            "SignCaptureForm|  <<LCDWriteString LcdClear=False",
            "SignCaptureForm|>>LCDRefresh(Mode=3 X=0 Y=" + std::to_string(top) + rect + ")",
            "SignCaptureForm|  <<LCDRefresh LcdClear=False"};
  }
};

// --- Display

TEST_F(DisplayControl, DisplayArmsThePadAndPlacesTheWindowAsConfigured) {
  // A pad without an LCD: no retry question can come, nothing is drawn on an LCD.
  pad->lcd_width = 0;
  // A zero LCD size makes the device treat the pad as having no LCD. Then no reconnect question
  // can come and nothing is drawn, so Boxes() stays empty in every case.
  pad->lcd_height = 0;
  OpenPad(true);
  // A hidden window is only hidden, whatever the top-most setting. A shown window that is not
  // meant to stay on top is brought to the front and made top-most and then not top-most again.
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
    // An empty pad time stamp makes Display ask the pad for one, which is the closing "#80()"
    // call; the stamp is emptied again before each case.
    pad->SettimeStamp(u"");
    // Marks per case, so each iteration compares only the calls of its own Display.
    Mark();
    EXPECT_TRUE(device->Display());
    EXPECT_EQ(PadCallsOfDevice(),
              (Calls{kKeyReset, "EncryptionMode=0", "SigCompressionMode=0", "TabletState=1",
                     "SetPenEventMask(3)", "SetSigningArea(0,0,0,2000,600)", "#80()"}))
        << c.hide << c.top;
    EXPECT_EQ(WindowMoves(), c.moves) << c.hide << c.top;
    // Display asks the host for both button states after arming, in the order Next then Previous.
    EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
    EXPECT_EQ(NewLogLines(), (Calls{"PlumetaZEVDevice|>Display"}));
    EXPECT_TRUE(Boxes().empty());
  }
  // A pad with its own time stamp is not asked for one.
  pad->SettimeStamp(u"2024-03-05");
  Mark();
  device->Display();
  // With a stamp already set, arming ends at the signing area and "#80()" is not called.
  EXPECT_EQ(PadCallsOfDevice().back(), "SetSigningArea(0,0,0,2000,600)");
}

TEST_F(DisplayControl, DisplayOnAConnectedLcdPadShowsTheButtonsOrTheSigningAreaAndPageZero) {
  // The LCD of 320 x 240: font 19; the fake measures 8 pixels a character, so
  // "CLR" and "OK " are 26 x 21 at the tops 134 and 218, and with the LCD
  // buttons on the signing area begins at 34.
  pad->SettimeStamp(u"stamp");
  OpenPad(true);
  EXPECT_TRUE(device->Display());
  // On an LCD pad the arming ends by opening ink on the whole 320 x 240 LCD. The stamp is set, so
  // no "#80()" follows.
  const Calls armed{kKeyReset,
                    "EncryptionMode=0",
                    "SigCompressionMode=0",
                    "TabletState=1",
                    "SetPenEventMask(3)",
                    "SetSigningArea(0,0,0,2000,600)",
                    "SetLcdInkArea(0,0,320,240)"};
  // Every shown button takes the same seven steps. The font comes first, then three background
  // writes at top, at top + 2 with height 21 - 4 = 17, and at top again. Then come the label one
  // pixel lower, the hot spot with the button's index (0 for "CLR", 1 for "OK ") and the refresh.
  // For top 134 that gives 134, 136 and 135.
  const Calls clr_shown{"LCDSetFont(19,0,0,0,0,0,\"Arial\")",
                        "LCDWriteFile(1,0,0,134,26,21,0,\"\")",
                        "LCDWriteFile(1,1,0,136,26,17,0,\"\")",
                        "LCDWriteFile(1,1,0,134,26,21,0,\"\")",
                        "#103(1,3,1,135,26,21,0,\"CLR\")",
                        "KeyPadAddHotSpot(0,1,0,134,26,21)",
                        "#105(3,0,134,26,21)"};
  const Calls ok_shown{"LCDSetFont(19,0,0,0,0,0,\"Arial\")",
                       "LCDWriteFile(1,0,0,218,26,21,0,\"\")",
                       "LCDWriteFile(1,1,0,220,26,17,0,\"\")",
                       "LCDWriteFile(1,1,0,218,26,21,0,\"\")",
                       "#103(1,3,1,219,26,21,0,\"OK \")",
                       "KeyPadAddHotSpot(1,1,0,218,26,21)",
                       "#105(3,0,218,26,21)"};
  // ShowButtons of a single page: "<-" and "->" hidden (not shown, so only the
  // hot spots are reloaded), "CLR" and "OK " shown, then the signing area; then
  // page zero, which has no lines.
  Calls expected = armed;
  // The signing area starts right of the 34-pixel button column. It is 320 - 34 = 286 wide on both
  // the LCD ink area and the signing area, which here uses mode 1 in place of the tablet's 0.
  for (const Calls& part :
       {Calls{"LcdInkMode=2", "KeyPadClearHotSpotList()", "KeyPadClearHotSpotList()"}, clr_shown, ok_shown,
        Calls{"SetLcdInkArea(34,0,286,240)", "SetSigningArea(1,34,0,286,240)", "LcdInkMode=2", "LcdInkMode=2",
              "LCDSetFont(19,0,0,0,0,0,\"Arial\")"}}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(PadCallsOfDevice(), expected);
  Calls log{"PlumetaZEVDevice|>Display"};
  // Only the two shown buttons write log lines. The hidden arrows just reload hot spots and log
  // nothing.
  for (const Calls& part : {ButtonShownLog("CLR", 134), ButtonShownLog("OK ", 218)}) {
    log.insert(log.end(), part.begin(), part.end());
  }
  EXPECT_EQ(NewLogLines(), log);
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  EXPECT_TRUE(Boxes().empty());

  // Without the LCD buttons: the signing area is the whole LCD and no button is drawn.
  OpenPad(false);
  EXPECT_TRUE(device->Display());
  // Cut at the pen mask so the unchanged key and mode prefix is skipped. The LCD ink area is then
  // set twice, and the signing area covers the whole 320 x 240 from x 0.
  EXPECT_EQ(CallsFrom(PadCallsOfDevice(), "SetPenEventMask(3)"),
            (Calls{"SetPenEventMask(3)", "SetSigningArea(0,0,0,2000,600)", "SetLcdInkArea(0,0,320,240)",
                   "SetLcdInkArea(0,0,320,240)", "SetSigningArea(1,0,0,320,240)", "LcdInkMode=2",
                   "LcdInkMode=2", "LCDSetFont(19,0,0,0,0,0,\"Arial\")"}));
  EXPECT_EQ(NewLogLines(), (Calls{"PlumetaZEVDevice|>Display"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DisplayControl, DisplayEndsAtItsGuardsAndAtADeclinedReconnect) {
  // Kept so the window can be put back before the reconnect case.
  const auto window = Window();
  WithoutWindow();
  EXPECT_FALSE(device->Display());
  EXPECT_EQ(DeviceLog(), (Calls{">Display", "    <Display FAIL SignCaptureForm Is Nothing"}));

  // Marks so the second guard's log is compared without the first one's lines.
  Mark();
  WindowWithoutPadControl();
  EXPECT_FALSE(device->Display());
  EXPECT_EQ(DeviceLog(), (Calls{">Display", "    <Display FAIL Scrivex Is Nothing"}));
  EXPECT_TRUE(Boxes().empty());

  // The window must be back, or the window guards would end Display before it ever reached the
  // reconnect.
  device->m_SignCaptureForm = window;
  DisconnectedLcdPad();
  EXPECT_FALSE(device->Display());
  EXPECT_EQ(DeviceLog(), (Calls{">Display", "    <Display Reconnect FAIL Disconnect"}));
  EXPECT_EQ(Boxes(), (Calls{"question|Tavex Pad not found please check connection.  Retry?"}));
  // A declined reconnect ends Display before any pad call, window move or host query.
  EXPECT_TRUE(PadCallsOfDevice().empty());
  EXPECT_TRUE(WindowMoves().empty());
  EXPECT_TRUE(host->calls.empty());
}

// A host may end the device inside a callback that Display makes: Display runs
// to its end on the object it holds, and finds no window from then on.
TEST_F(DisplayControl, TheHostEndsTheDeviceInsideDisplaysButtonQuery) {
  OpenPad(true);
  // A plain pointer stays usable after the fixture's shared pointer is reset inside the callback.
  // The object itself must stay alive until Display returns.
  PlumetaZEVDevice* raw = device.get();
  const std::weak_ptr<PlumetaZEVDevice> watch = device;
  // Runs when the host is first asked for a button state, so the device is terminated and released
  // in the middle of Display.
  host->During("NextSignatureEnabled", [&] {
    raw->Terminate();
    device.reset();
  });
  // Display still reports success after the host has ended it.
  EXPECT_TRUE(raw->Display());
  // The object is gone once Display has returned, so nothing else kept it alive.
  EXPECT_TRUE(watch.expired());
  const std::string gone = " Object variable or With block variable not set";
  // Each later step of Display that reaches for the now missing window reports error 91 once,
  // under its own step label, and Display carries on to the next step.
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #91 PlumetaZEVDevice:Display:150" + gone,
                            "warning|ERROR #91 PlumetaZEVDevice:Display:160" + gone,
                            "warning|ERROR #91 PlumetaZEVDevice:Display:180" + gone,
                            "warning|ERROR #91 PlumetaZEVDevice:Display:270" + gone,
                            "warning|ERROR #91 PlumetaZEVDevice:Display:290" + gone}));
  // The second button query is not made once the device has been terminated.
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled"}));
}

// --- Hide

TEST_F(DisplayControl, HideHidesTheWindowAndWithoutOneOnlyLogs) {
  // Hiding with a window logs nothing; only the guard failure writes a line.
  device->Hide();
  EXPECT_EQ(WindowMoves(), (Calls{"Hide"}));
  EXPECT_TRUE(DeviceLog().empty());
  WithoutWindow();
  device->Hide();
  EXPECT_EQ(DeviceLog(), (Calls{"  <Hide FAIL SignCaptureForm Is Nothing"}));
}

// --- ClearPadDisplay and ClearTheLCD

TEST_F(DisplayControl, ClearPadDisplayClearsInkAndKeyAndLeavesTheTabletAsItWas) {
  // 57 points stand for ink on the pad, so the test can see that ClearPadDisplay removes it.
  pad->points = 57;
  pad->SetTabletState(1);
  Mark();
  device->ClearPadDisplay();
  // The key is reset on both sides of the encryption mode write, and the ink is cleared before
  // either.
  EXPECT_EQ(PadCallsOfDevice(), (Calls{"ClearTablet()", kKeyReset, "EncryptionMode=0", kKeyReset}));
  EXPECT_EQ(pad->points, 0);
  // The tablet state is left as it was; ClearPadDisplay never switches the tablet off.
  EXPECT_EQ(pad->TabletState(), 1);
  EXPECT_EQ(DeviceLog(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(DisplayControl, ClearPadDisplayOnAConnectedLcdPadClearsTheLcdFirst) {
  OpenPad(true);
  // The tablet off: the pad's own LCD clear, with the tablet on only for it.
  pad->SetTabletState(0);
  Mark();
  device->ClearPadDisplay();
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "TabletState=1", "ClearLCD()", "TabletState=0",
                                 "ClearTablet()", kKeyReset, "EncryptionMode=0", kKeyReset}));
  EXPECT_EQ(NewLogLines(),
            (Calls{"PlumetaZEVDevice|>ClearPadDisplay", "PlumetaZEVDevice|  <ClearPadDisplay"}));
  EXPECT_TRUE(Boxes().empty());

  // The tablet on: the window's LCD clear.
  pad->SetTabletState(1);
  Mark();
  device->ClearPadDisplay();
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "#105(0,0,0,320,240)", "KeyPadClearHotSpotList()",
                                 "ClearTablet()", kKeyReset, "EncryptionMode=0", kKeyReset}));
  EXPECT_EQ(NewLogLines(),
            (Calls{"PlumetaZEVDevice|>ClearPadDisplay",
                   "SignCaptureForm|>>LCDRefresh(Mode=0 X=0 Y=0 XSize=320 YSize=240)",
                   "SignCaptureForm|  <<LCDRefresh LcdClear=True", "PlumetaZEVDevice|  <ClearPadDisplay"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DisplayControl, ClearPadDisplayOnAGoneLcdPadAsksNothingAndKeepsInkAndKey) {
  // Unlike Display, ClearPadDisplay asks no retry question for a gone LCD pad and ends before
  // clearing, so the 57 points and the key stay.
  DisconnectedLcdPad();
  pad->points = 57;
  device->ClearPadDisplay();
  EXPECT_TRUE(fake.boxes.boxes.empty());
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True"}));  // the fingerprint is cleared first
  EXPECT_EQ(pad->points, 57);
  EXPECT_EQ(DeviceLog(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay FAIL Disconnect"}));
}

TEST_F(DisplayControl, ClearPadDisplayWithoutWindowOrPadControlLogsItsGuard) {
  WithoutWindow();
  device->ClearPadDisplay();
  EXPECT_EQ(DeviceLog(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay FAIL SignCaptureForm Is Nothing"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // A window without its pad control: the fingerprint is cleared first (the window reports its own failure).
  Mark();
  WindowWithoutPadControl();
  device->ClearPadDisplay();
  EXPECT_EQ(DeviceLog(), (Calls{">ClearPadDisplay", "  <ClearPadDisplay FAIL Scrivex Is Nothing"}));
  // The window may report its own failure in a box, but none of the boxes names the device.
  for (const auto& box : Boxes()) EXPECT_EQ(box.find("PlumetaZEVDevice"), std::string::npos) << box;
}

TEST_F(DisplayControl, ClearTheLcdSwitchesAClosedTabletOnOnlyForThePadsOwnClear) {
  pad->SetTabletState(0);
  Mark();
  // A closed tablet is opened only for the pad's own clear and closed again, so its state ends at
  // 0.
  device->ClearTheLCD();
  EXPECT_EQ(pad->Calls(), (Calls{"TabletState=1", "ClearLCD()", "TabletState=0"}));
  EXPECT_EQ(pad->TabletState(), 0);

  // An open tablet: the window clears the LCD; the tablet is not touched.
  pad->SetTabletState(1);
  Mark();
  device->ClearTheLCD();
  // With the tablet open no TabletState write is made at all, neither on nor off.
  for (const auto& call : pad->Calls()) EXPECT_EQ(call.rfind("TabletState=", 0), std::string::npos) << call;
}

TEST_F(DisplayControl, APadWithoutItsOwnLcdClearGivesOneReportAndIsSwitchedOffAgain) {
  // Makes ClearLCD fail as a missing member. That gives exactly one warning under step 40, and the
  // tablet is still switched back off afterwards.
  pad->Fail("ClearLCD", err::kNoSuchMember);
  device->ClearTheLCD();
  EXPECT_EQ(Boxes(),
            (Calls{"warning|ERROR #438 PlumetaZEVDevice:ClearTheLCD:40 Object doesn't support this property "
                   "or method"}));
  EXPECT_EQ(pad->Calls(), (Calls{"TabletState=1", "ClearLCD()", "TabletState=0"}));
}

TEST_F(DisplayControl, ClearTheLcdIsQuietAboutAMissingObjectOnceTerminating) {
  const auto window = Window();
  WithoutWindow();
  device->ClearTheLCD();
  // Without a window, steps 10 and 20 each report error 91.
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #91 PlumetaZEVDevice:ClearTheLCD:10" + kNotSet,
                            "warning|ERROR #91 PlumetaZEVDevice:ClearTheLCD:20" + kNotSet}));
  Mark();
  // Once the process is terminating, a missing object is no longer reported.
  globals.g_Terminating = true;
  device->ClearTheLCD();
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // Other errors are still reported.
  device->m_SignCaptureForm = window;
  // Error 70 at step 10 is still shown while terminating, so only error 91 is muted.
  pad->Fail("TabletState", err::kPermissionDenied);
  device->ClearTheLCD();
  EXPECT_EQ(Boxes().front(), "warning|ERROR #70 PlumetaZEVDevice:ClearTheLCD:10 Permission denied");
}

// --- DisableCapture

TEST_F(DisplayControl, DisableCaptureShrinksTheSigningAreaAndClearsAnLcd) {
  pad->lcd_width = 0;
  pad->lcd_height = 0;
  OpenPad(true);
  // Without an LCD only the signing area is shrunk to 1 x 1 at the origin, and nothing is logged.
  device->DisableCapture();
  EXPECT_EQ(pad->Calls(), (Calls{"SetSigningArea(1,0,0,1,1)"}));
  EXPECT_TRUE(NewLogLines().empty());

  pad->lcd_width = 320;
  pad->lcd_height = 240;
  // Detects again so the LCD size just restored is used.
  OpenPad(true);
  device->DisableCapture();
  // With an LCD it also clears the whole LCD through the window, drops the hot spots and sets ink
  // mode 1.
  EXPECT_EQ(pad->Calls(), (Calls{"SetSigningArea(1,0,0,1,1)", "#105(0,0,0,320,240)",
                                 "KeyPadClearHotSpotList()", "LcdInkMode=1"}));
  EXPECT_EQ(NewLogLines(), (Calls{"SignCaptureForm|>>LCDRefresh(Mode=0 X=0 Y=0 XSize=320 YSize=240)",
                                  "SignCaptureForm|  <<LCDRefresh LcdClear=True"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DisplayControl, DisableCaptureEndsAtItsGuardsAndAtADeclinedReconnect) {
  DisconnectedLcdPad();
  device->DisableCapture();
  // DisableCapture writes no entry line, only the failure line, and it touches the pad not at all
  // after the declined retry.
  EXPECT_EQ(DeviceLog(), (Calls{"    <DisableCapture Reconnect FAIL Disconnect"}));
  EXPECT_TRUE(pad->Calls().empty());
  // Unlike ClearPadDisplay, it asks.
  EXPECT_EQ(Boxes(), (Calls{"question|Tavex Pad not found please check connection.  Retry?"}));

  Mark();
  WithoutWindow();
  device->DisableCapture();
  EXPECT_EQ(DeviceLog(), (Calls{"    <DisableCapture FAIL SignCaptureForm Is Nothing"}));
  Mark();
  WindowWithoutPadControl();
  device->DisableCapture();
  EXPECT_EQ(DeviceLog(), (Calls{"    <DisableCapture FAIL Scrivex Is Nothing"}));
}

// --- DisplayContent and AcceptsDisplayContent

TEST_F(DisplayControl, DisplayContentHandsTheTextToTheWindowAndDrawsNothing) {
  String text = u"Please sign here";
  // Setting the content logs only the entry line and raises no box.
  device->SetDisplayContent(text);
  EXPECT_EQ(DeviceLog(), (Calls{">DisplayContent"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
  Mark();
  WithoutWindow();
  device->SetDisplayContent(text);
  EXPECT_EQ(DeviceLog(), (Calls{">DisplayContent", "    <DisplayContent FAIL SignCaptureForm Is Nothing"}));
}

TEST_F(DisplayControl, AcceptsDisplayContentTellsWhatTheLastDetectionFoundWithoutAWindow) {
  WithoutWindow();
  // The answer comes from the global the last detection set, so it needs no window; each call logs
  // one line with its result.
  EXPECT_FALSE(device->AcceptsDisplayContent());
  globals.g_AcceptsDisplayContent = true;
  EXPECT_TRUE(device->AcceptsDisplayContent());
  EXPECT_EQ(DeviceLog(), (Calls{"><AcceptsDisplayContent=False", "><AcceptsDisplayContent=True"}));
}

// --- Annotation and TimeStamp

TEST_F(DisplayControl, AnnotationSwitchesTheUnnamedMembersOnAndSetsTheText) {
  for (const char16_t* text : {u"Signed for Jo", u""}) {
    Mark();
    // Empty and non-empty text take the same path: the two numbered members are set true, then the
    // text.
    device->SetAnnotation(text);
    // The text is kept on the device even when empty.
    EXPECT_EQ(device->m_Annotation, text);
    EXPECT_EQ(pad->Calls(), (Calls{"#23=True", "#24=True", "AnnotationText=\"" + ToUtf8(text) + "\""}));
    EXPECT_TRUE(DeviceLog().empty());
  }
}

TEST_F(DisplayControl, TimeStampPutSwitchesTheImageStampOnAndGetReadsItBack) {
  device->SetTimeStamp(u"05.03.2024 08:08");
  // The image stamp is switched on before the text is written, and the getter reads back the same
  // text.
  EXPECT_EQ(pad->Calls(), (Calls{"ImageTimeStamp=True", "timeStamp=\"05.03.2024 08:08\""}));
  EXPECT_EQ(device->TimeStamp(), u"05.03.2024 08:08");
  EXPECT_TRUE(DeviceLog().empty());
}

TEST_F(DisplayControl, AnnotationAndTimeStampLogTheirGuards) {
  WindowWithoutPadControl();
  device->SetAnnotation(u"x");
  device->SetTimeStamp(u"x");
  // A failed getter returns an empty string after logging its guard.
  EXPECT_EQ(device->TimeStamp(), u"");
  EXPECT_EQ(DeviceLog(),
            (Calls{"  <Annotation FAIL Scrivex Is Nothing", "  <SetTimeStamp FAIL Scrivex Is Nothing",
                   "  <TimeStamp FAIL Scrivex Is Nothing"}));
  Mark();
  WithoutWindow();
  device->SetAnnotation(u"x");
  device->SetTimeStamp(u"x");
  EXPECT_EQ(device->TimeStamp(), u"");
  EXPECT_EQ(DeviceLog(), (Calls{"  <Annotation FAIL SignCaptureForm Is Nothing",
                                "  <SetTimeStamp FAIL SignCaptureForm Is Nothing",
                                "  <TimeStamp FAIL SignCaptureForm Is Nothing"}));
  // The guards end the setter before the text is stored, so the annotation stays empty.
  EXPECT_EQ(device->m_Annotation, u"");
}

TEST_F(DisplayControl, TimeStampPutAndGetShareOneLabel) {
  pad->Fail("timeStamp", err::kPermissionDenied);
  device->SetTimeStamp(u"x");
  device->TimeStamp();
  // Both directions report under one label, ISigDevice_TimeStamp: the setter at step 60 and the
  // getter at step 50.
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #70 PlumetaZEVDevice:ISigDevice_TimeStamp:60 Permission denied",
                            "warning|ERROR #70 PlumetaZEVDevice:ISigDevice_TimeStamp:50 Permission denied"}));
}

// --- DoCommand

TEST_F(DisplayControl, DoCommandGivesTheWindowHandleForHwndOnly) {
  // "HWND" gives a 32-bit value equal to the form's own handle.
  const Variant handle = device->DoCommand(u"HWND", Empty{}, Empty{}, Empty{});
  ASSERT_TRUE(std::holds_alternative<std::int32_t>(handle));
  EXPECT_EQ(std::get<std::int32_t>(handle), Form()->Handle());
  // The name must match exactly: other case, a trailing space or an empty name give a 16-bit 0
  // whatever the arguments are.
  for (const char16_t* name : {u"hwnd", u"Hwnd", u"HWND ", u""}) {
    const Variant other = device->DoCommand(name, std::int32_t{1}, String(u"a"), Empty{});
    ASSERT_TRUE(std::holds_alternative<std::int16_t>(other));
    EXPECT_EQ(std::get<std::int16_t>(other), 0);
  }
  EXPECT_TRUE(DeviceLog().empty());
}

TEST_F(DisplayControl, DoCommandWithoutAWindowOrItsHandleGivesZero) {
  WindowWithoutPadControl();
  // With a window but no pad control, reading the handle fails with error 91 at step 30. The
  // result is then a 16-bit 0.
  const Variant unloaded = device->DoCommand(u"HWND", Empty{}, Empty{}, Empty{});
  EXPECT_EQ(std::get<std::int16_t>(unloaded), 0);
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #91 PlumetaZEVDevice:ISigDevice_DoCommand:30" + kNotSet}));
  Mark();
  WithoutWindow();
  // With no window at all the result is 0 without any box or log line.
  const Variant none = device->DoCommand(u"HWND", Empty{}, Empty{}, Empty{});
  EXPECT_EQ(std::get<std::int16_t>(none), 0);
  EXPECT_TRUE(fake.boxes.boxes.empty());
  EXPECT_TRUE(DeviceLog().empty());
}

}  // namespace
}  // namespace plumeta
