// The real capture window on a platform's adapters: loading, a resize by the
// user, clicks, the close command and the placement that the user's settings
// keep; the scripted signer's window commands; handlers that end the window
// from inside its own events.

#include <gtest/gtest.h>

#include <cmath>

#include "automation/Conversions.h"
#include "helpers/CaptureWindowRig.h"
#include "helpers/TempFolder.h"
#include "support/RegistryFuncs.h"

namespace plumeta::testing_support {
namespace {

// The screen at 96 DPI: 15 twips a pixel.
constexpr double kTwips = 15;

// Stores the four placement values (texts) through the program's registry functions.
void SavePlacement(CaptureWindowRig& rig, const String& top, const String& left, const String& width,
                   const String& height) {
  const String key = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties";
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinTop", top);
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinLeft", left);
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinWidth", width);
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinHeight", height);
}

TEST(CaptureWindow, LoadsResizesClicksClosesAndKeepsItsPlacement) {
  auto rig = MakeCaptureWindowRig();
  rig->window->Load();
  ASSERT_TRUE(rig->window->IsLoaded());
  FormModel& form = rig->Model();
  rig->window->Show();
  ASSERT_TRUE(rig->WaitShown());
  EXPECT_EQ(rig->Look().title, u"Tavex Signature Capture2018.5.92.0 Scrivex V4.4.0.12");
  EXPECT_EQ(form.ScaleWidth(), 5085);
  EXPECT_EQ(form.ScaleHeight(), 2895);
  EXPECT_EQ(rig->Look().client_width, 339);
  EXPECT_EQ(rig->Look().client_height, 193);
  // Centred on the screen (frame included) and saved at once.
  EXPECT_EQ(rig->SavedPlacement("CapWinWidth"), "5085");
  EXPECT_EQ(rig->SavedPlacement("CapWinHeight"), "2895");
  EXPECT_EQ(rig->SavedPlacement("CapWinLeft"),
            ToUtf8(SingleText(static_cast<float>((rig->ScreenWidthTwips() - form.Width()) / 2))));

  // The user makes the window larger: the controls follow.
  rig->ResizeByUser(452, 250);
  EXPECT_EQ(form.ScaleWidth(), 452 * kTwips);
  EXPECT_DOUBLE_EQ(rig->window->m_WidthRatio, 452 * kTwips / 5085);
  ASSERT_TRUE(rig->Control(u"m_CmdAccept").found);
  const double left = std::floor(4095 * rig->window->m_WidthRatio + 0.5);
  EXPECT_EQ(rig->Control(u"m_CmdAccept").left, std::lround(left / kTwips));
  EXPECT_GT(rig->Button(u"m_CmdAccept").font_points, 11.25);

  // The user makes it too small: it keeps the minimum outer size.
  rig->ResizeByUser(50, 40);
  EXPECT_EQ(form.Width(), 2200);
  EXPECT_EQ(form.Height(), 1700);

  rig->ResizeByUser(452, 250);
  // A click on Accept (the mouse), then on Next.
  rig->Click(u"m_CmdAccept");
  EXPECT_EQ(rig->events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked"}));
  // A disabled button gives no click.
  rig->window->m_CmdNext.SetEnabled(false);
  rig->Click(u"m_CmdNext");
  EXPECT_EQ(rig->events->events.size(), 2u);
  rig->window->m_CmdNext.SetEnabled(true);
  rig->Click(u"m_CmdNext");
  EXPECT_EQ(rig->events->events.back(), "NextClicked");

  // The window manager's close: reason 0, the event, the placement saved.
  ASSERT_TRUE(rig->Close());
  EXPECT_FALSE(rig->window->IsLoaded());
  EXPECT_EQ(rig->events->events.back(), "UserClosingDisplay");
  EXPECT_EQ(rig->SavedPlacement("CapWinWidth"), "6780");
  EXPECT_EQ(rig->SavedPlacement("CapWinHeight"), "3750");
  rig->ExpectPlacementKept("CapWinWidth", "6780");
  EXPECT_TRUE(rig->boxes.boxes.empty());

  // Used again, it loads again where it was.
  rig->window->Show();
  ASSERT_TRUE(rig->window->IsLoaded());
  EXPECT_EQ(rig->Model().ScaleWidth(), 6780);
  EXPECT_EQ(rig->Model().ScaleHeight(), 3750);
}

TEST(CaptureWindow, ASavedPlacementReadsBackExactly) {
  auto rig = MakeCaptureWindowRig();
  SavePlacement(*rig, u"1001", u"2003", u"6007", u"3001.5");
  rig->window->Load();
  FormModel& form = rig->Model();
  EXPECT_EQ(form.Top(), 1001);
  EXPECT_EQ(form.Left(), 2003);
  EXPECT_EQ(form.ScaleWidth(), 6007);
  EXPECT_EQ(form.ScaleHeight(), 3001.5);
  EXPECT_EQ(rig->Look().client_width, 400);  // 6007 twips are 400.47 pixels
  rig->window->Unload();
  EXPECT_EQ(rig->SavedPlacement("CapWinTop"), "1001");
  EXPECT_EQ(rig->SavedPlacement("CapWinLeft"), "2003");
  EXPECT_EQ(rig->SavedPlacement("CapWinWidth"), "6007");
  EXPECT_EQ(rig->SavedPlacement("CapWinHeight"), "3001.5");
  EXPECT_TRUE(rig->events->events.empty());  // unloaded by the program: no event
}

TEST(CaptureWindow, APlacementNoScreenCanTakeIsReportedAndTheWindowStaysOnTheScreen) {
  auto rig = MakeCaptureWindowRig();
  SavePlacement(*rig, u"1000", u"2000", u"1e30", u"3000");
  rig->window->Load();
  EXPECT_EQ(rig->boxes.Texts(),
            (std::vector<String>{u"ERROR #380 SignCaptureForm:Form_Load:420 Invalid property value",
                                 u"ERROR #380 SignCaptureForm:Form_Load:440 Invalid property value"}));
  FormModel& form = rig->Model();
  EXPECT_GE(form.Left(), 0);
  EXPECT_LE(form.Left() + form.Width(), rig->ScreenWidthTwips());
  EXPECT_EQ(form.ScaleWidth(), 5085);
  EXPECT_EQ(rig->SavedPlacement("CapWinWidth"), "5085");
}

TEST(CaptureWindow, TheScriptedSignerPressesButtonsAndClosesTheWindow) {
  auto rig =
      MakeCaptureWindowRig("click Next\nclick Accept\nclick Fingerprint\nclick Clear\nclose\nclick Accept\n");
  ASSERT_TRUE(rig->HasSigner()) << rig->Notes();
  rig->window->Load();
  rig->window->Show();
  rig->window->m_CmdNext.SetEnabled(false);
  rig->window->Scrivex1()->SetTabletState(1);  // the first opening starts the signer
  rig->RunSignerNow();
  // Next is disabled and Fingerprint hidden: neither gives a click; after the
  // close there is no window to click on.
  EXPECT_EQ(rig->events->events,
            (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked",
                                      "UpdateSignCaptureFormState", "ClearClicked", "UserClosingDisplay"}));
  EXPECT_FALSE(rig->window->IsLoaded());
  EXPECT_FALSE(rig->Device().ActOnWindow(pad::WindowAction{pad::WindowAction::Kind::kClick, "Accept"}));
}

TEST(CaptureWindow, TheScriptedSignerTakesAPictureOfTheWindow) {
  TempFolder temp;
  const std::string file = (temp.Path() / "window.png").string();
  auto rig = MakeCaptureWindowRig("snapshot window " + file + "\n");
  ASSERT_TRUE(rig->HasSigner()) << rig->Notes();
  rig->window->Load();
  rig->window->Show();
  rig->window->Scrivex1()->SetTabletState(1);
  rig->RunSignerNow();
  const auto picture = rig->ReadPng(file);
  ASSERT_TRUE(picture.has_value()) << file;
  EXPECT_EQ(picture->width, rig->Look().client_width);
  EXPECT_EQ(picture->height, rig->Look().client_height);
}

TEST(CaptureWindow, AHiddenWindowTakesNoScriptedClick) {
  auto rig = MakeCaptureWindowRig();
  rig->window->Load();  // loaded, never shown
  EXPECT_FALSE(rig->Device().ActOnWindow(pad::WindowAction{pad::WindowAction::Kind::kClick, "Accept"}));
  EXPECT_FALSE(rig->Device().ActOnWindow(pad::WindowAction{pad::WindowAction::Kind::kClose, ""}));
  EXPECT_TRUE(rig->events->events.empty());
  EXPECT_TRUE(rig->window->IsLoaded());
}

TEST(CaptureWindow, AHandlerUnloadsAndDropsTheWindowInsideAccept) {
  auto rig = MakeCaptureWindowRig();
  rig->globals->g_AcceptClose = true;
  rig->window->Load();
  rig->window->Show();
  std::weak_ptr<SignCaptureForm> watch = rig->window;
  const CaptureWindowRig::Watch native = rig->WatchWindow();
  CaptureWindowRig& r = *rig;
  rig->events->During("AcceptClicked", [&r] {
    r.window->Unload();
    r.window.reset();
  });
  rig->Click(u"m_CmdAccept");
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(rig->events->events,
            (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked", "UserClosingDisplay"}));
  ASSERT_TRUE(native.exists());  // still inside its own click: it goes later
  EXPECT_FALSE(native.visible());
  rig->Settle();
  EXPECT_FALSE(native.exists());
  EXPECT_EQ(rig->SavedPlacement("CapWinWidth"), "5085");
}

TEST(CaptureWindow, AScriptedClickWhoseHandlerEndsTheWindowIsSafe) {
  auto rig = MakeCaptureWindowRig("click Accept\nclick Clear\n");
  rig->window->Load();
  rig->window->Show();
  CaptureWindowRig& r = *rig;
  rig->events->During("AcceptClicked", [&r] { r.window.reset(); });  // dropped while loaded
  rig->window->Scrivex1()->SetTabletState(1);
  rig->RunSignerNow();
  EXPECT_EQ(rig->events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked"}));
  rig->Settle();
}

TEST(CaptureWindow, TheActivityTimerTicksOnTheEventLoop) {
  auto rig = MakeCaptureWindowRig();
  rig->window->Load();
  rig->window->Scrivex1()->PenUp();  // a pen-up starts it
  EXPECT_FALSE(rig->window->ActivelySigningTimerExpired());
  EXPECT_TRUE(rig->WaitFor([&] { return rig->window->ActivelySigningTimerExpired(); }, 5000));
  EXPECT_FALSE(CBool(rig->Model().GetProperty(SignCaptureForm::kActivelySigningTimer, u"Enabled")));
}

}  // namespace
}  // namespace plumeta::testing_support
