// The capture window on the Qt toolkit, offscreen: loading, a resize by the
// user, clicks, the close command and the placement that the user's .reg
// file keeps; the scripted signer's window commands; handlers that end the
// window from inside its own events.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "QtWindowRig.h"
#include "automation/Conversions.h"
#include "support/RegistryFuncs.h"

namespace plumeta::testing_support {
namespace {

// The offscreen screen: 800 x 600 pixels at 96 DPI, 15 twips a pixel.
constexpr double kTwips = 15;

QAbstractButton* Button(QtWindowRig& rig, StringView name) {
  return qobject_cast<QAbstractButton*>(rig.Form()->ControlWidget(name));
}

// Stores the four placement values (texts) through the program's registry functions.
void SavePlacement(QtWindowRig& rig, const String& top, const String& left, const String& width,
                   const String& height) {
  const String key = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties";
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinTop", top);
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinLeft", left);
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinWidth", width);
  RegKeySetString(*rig.globals, kHkeyCurrentUser, key, u"CapWinHeight", height);
}

TEST(CaptureWindowOnQt, LoadsResizesClicksClosesAndKeepsItsPlacement) {
  QtWindowRig rig;
  rig.window->Load();
  ASSERT_TRUE(rig.window->IsLoaded());
  QtFormView& form = *rig.Form();
  rig.window->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
  EXPECT_EQ(form.Window()->windowTitle(), "Tavex Signature Capture2018.5.92.0 Scrivex V4.4.0.12");
  EXPECT_EQ(form.ScaleWidth(), 5085);
  EXPECT_EQ(form.ScaleHeight(), 2895);
  EXPECT_EQ(form.Window()->size(), QSize(339, 193));
  // Centred on the screen (frame included) and saved at once.
  EXPECT_EQ(rig.SavedPlacement("CapWinWidth"), "5085");
  EXPECT_EQ(rig.SavedPlacement("CapWinHeight"), "2895");
  EXPECT_EQ(rig.SavedPlacement("CapWinLeft"),
            ToUtf8(SingleText(static_cast<float>((12000 - form.Width()) / 2))));

  // The user makes the window larger: the controls follow.
  form.Window()->resize(452, 250);
  EXPECT_EQ(form.ScaleWidth(), 452 * kTwips);
  EXPECT_DOUBLE_EQ(rig.window->m_WidthRatio, 452 * kTwips / 5085);
  QAbstractButton* accept = Button(rig, u"m_CmdAccept");
  ASSERT_NE(accept, nullptr);
  const double left = std::floor(4095 * rig.window->m_WidthRatio + 0.5);
  EXPECT_EQ(accept->x(), std::lround(left / kTwips));
  EXPECT_GT(accept->font().pointSizeF(), 11.25);

  // The user makes it too small: it keeps the minimum outer size.
  form.Window()->resize(50, 40);
  EXPECT_EQ(form.Width(), 2200);
  EXPECT_EQ(form.Height(), 1700);

  form.Window()->resize(452, 250);
  // A click on Accept (the mouse), then on Next with the keyboard's accelerator.
  QTest::mouseClick(accept, Qt::LeftButton);
  EXPECT_EQ(rig.events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked"}));
  // A disabled button gives no click.
  rig.window->m_CmdNext.SetEnabled(false);
  QTest::mouseClick(Button(rig, u"m_CmdNext"), Qt::LeftButton);
  EXPECT_EQ(rig.events->events.size(), 2u);
  rig.window->m_CmdNext.SetEnabled(true);
  QTest::mouseClick(Button(rig, u"m_CmdNext"), Qt::LeftButton);
  EXPECT_EQ(rig.events->events.back(), "NextClicked");

  // The window manager's close: reason 0, the event, the placement saved.
  ASSERT_TRUE(form.RequestClose());
  EXPECT_FALSE(rig.window->IsLoaded());
  EXPECT_EQ(rig.events->events.back(), "UserClosingDisplay");
  EXPECT_EQ(rig.SavedPlacement("CapWinWidth"), "6780");
  EXPECT_EQ(rig.SavedPlacement("CapWinHeight"), "3750");
  const std::string file = rig.UserRegFile();
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties]"),
            std::string::npos);
  EXPECT_NE(file.find("\"CapWinWidth\"=\"6780\""), std::string::npos) << file;
  EXPECT_TRUE(rig.boxes.boxes.empty());

  // Used again, it loads again where it was.
  rig.window->Show();
  ASSERT_TRUE(rig.window->IsLoaded());
  EXPECT_EQ(rig.Form()->ScaleWidth(), 6780);
  EXPECT_EQ(rig.Form()->ScaleHeight(), 3750);
}

TEST(CaptureWindowOnQt, ASavedPlacementReadsBackExactly) {
  QtWindowRig rig;
  SavePlacement(rig, u"1001", u"2003", u"6007", u"3001.5");
  rig.window->Load();
  QtFormView& form = *rig.Form();
  EXPECT_EQ(form.Top(), 1001);
  EXPECT_EQ(form.Left(), 2003);
  EXPECT_EQ(form.ScaleWidth(), 6007);
  EXPECT_EQ(form.ScaleHeight(), 3001.5);
  EXPECT_EQ(form.Window()->width(), 400);  // 6007 twips are 400.47 pixels
  rig.window->Unload();
  EXPECT_EQ(rig.SavedPlacement("CapWinTop"), "1001");
  EXPECT_EQ(rig.SavedPlacement("CapWinLeft"), "2003");
  EXPECT_EQ(rig.SavedPlacement("CapWinWidth"), "6007");
  EXPECT_EQ(rig.SavedPlacement("CapWinHeight"), "3001.5");
  EXPECT_TRUE(rig.events->events.empty());  // unloaded by the program: no event
}

TEST(CaptureWindowOnQt, APlacementNoScreenCanTakeIsReportedAndTheWindowStaysOnTheScreen) {
  QtWindowRig rig;
  SavePlacement(rig, u"1000", u"2000", u"1e30", u"3000");
  rig.window->Load();
  EXPECT_EQ(rig.boxes.Texts(),
            (std::vector<String>{u"ERROR #380 SignCaptureForm:Form_Load:420 Invalid property value",
                                 u"ERROR #380 SignCaptureForm:Form_Load:440 Invalid property value"}));
  QtFormView& form = *rig.Form();
  EXPECT_GE(form.Left(), 0);
  EXPECT_LE(form.Left() + form.Width(), 12000);
  EXPECT_EQ(form.ScaleWidth(), 5085);
  EXPECT_EQ(rig.SavedPlacement("CapWinWidth"), "5085");
}

TEST(CaptureWindowOnQt, TheScriptedSignerPressesButtonsAndClosesTheWindow) {
  QtWindowRig rig("click Next\nclick Accept\nclick Fingerprint\nclick Clear\nclose\nclick Accept\n");
  ASSERT_NE(rig.objects->Player(), nullptr) << rig.notes.str();
  rig.window->Load();
  rig.window->Show();
  rig.window->m_CmdNext.SetEnabled(false);
  rig.window->Scrivex1()->SetTabletState(1);  // the first opening starts the signer
  rig.objects->Player()->RunAllNow();
  // Next is disabled and Fingerprint hidden: neither gives a click; after the
  // close there is no window to click on.
  EXPECT_EQ(rig.events->events,
            (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked",
                                      "UpdateSignCaptureFormState", "ClearClicked", "UserClosingDisplay"}));
  EXPECT_FALSE(rig.window->IsLoaded());
  EXPECT_FALSE(
      rig.objects->Device().ActOnWindow(pad::WindowAction{pad::WindowAction::Kind::kClick, "Accept"}));
}

TEST(CaptureWindowOnQt, TheScriptedSignerTakesAPictureOfTheWindow) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("window.png"));
  QtWindowRig rig("snapshot window " + file.toStdString() + "\n");
  ASSERT_NE(rig.objects->Player(), nullptr) << rig.notes.str();
  rig.window->Load();
  rig.window->Show();
  rig.window->Scrivex1()->SetTabletState(1);
  rig.objects->Player()->RunAllNow();
  const QImage picture(file);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size() / picture.devicePixelRatio(), rig.Form()->Window()->size());
}

TEST(CaptureWindowOnQt, AHiddenWindowTakesNoScriptedClick) {
  QtWindowRig rig;
  rig.window->Load();  // loaded, never shown
  EXPECT_FALSE(
      rig.objects->Device().ActOnWindow(pad::WindowAction{pad::WindowAction::Kind::kClick, "Accept"}));
  EXPECT_FALSE(rig.objects->Device().ActOnWindow(pad::WindowAction{pad::WindowAction::Kind::kClose, ""}));
  EXPECT_TRUE(rig.events->events.empty());
  EXPECT_TRUE(rig.window->IsLoaded());
}

TEST(CaptureWindowOnQt, AHandlerUnloadsAndDropsTheWindowInsideAccept) {
  QtWindowRig rig;
  rig.globals->g_AcceptClose = true;
  rig.window->Load();
  rig.window->Show();
  std::weak_ptr<SignCaptureForm> watch = rig.window;
  QPointer<QWidget> widget = rig.Form()->Window();
  rig.events->During("AcceptClicked", [&rig] {
    rig.window->Unload();
    rig.window.reset();
  });
  QTest::mouseClick(Button(rig, u"m_CmdAccept"), Qt::LeftButton);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(rig.events->events,
            (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked", "UserClosingDisplay"}));
  ASSERT_FALSE(widget.isNull());  // still inside its own click: it goes later
  EXPECT_FALSE(widget->isVisible());
  QtWindowRig::FlushDeletes();
  EXPECT_TRUE(widget.isNull());
  EXPECT_EQ(rig.SavedPlacement("CapWinWidth"), "5085");
}

TEST(CaptureWindowOnQt, AScriptedClickWhoseHandlerEndsTheWindowIsSafe) {
  QtWindowRig rig("click Accept\nclick Clear\n");
  rig.window->Load();
  rig.window->Show();
  rig.events->During("AcceptClicked", [&rig] { rig.window.reset(); });  // dropped while loaded
  rig.window->Scrivex1()->SetTabletState(1);
  rig.objects->Player()->RunAllNow();
  EXPECT_EQ(rig.events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked"}));
  QtWindowRig::FlushDeletes();
}

TEST(CaptureWindowOnQt, TheActivityTimerTicksOnTheEventLoop) {
  QtWindowRig rig;
  rig.window->Load();
  rig.window->Scrivex1()->PenUp();  // a pen-up starts it
  EXPECT_FALSE(rig.window->ActivelySigningTimerExpired());
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.window->ActivelySigningTimerExpired(); }, 5000));
  EXPECT_FALSE(CBool(rig.Form()->GetProperty(SignCaptureForm::kActivelySigningTimer, u"Enabled")));
}

}  // namespace
}  // namespace plumeta::testing_support
