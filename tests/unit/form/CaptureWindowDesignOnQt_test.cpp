// The capture window's design as the Qt toolkit shows it: decorations,
// hosted pad control, tool tips, fonts, colours, accelerators, tab order.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "QtWindowRig.h"
#include "adapters/qt/pad/ViewOf.h"
#include "automation/Conversions.h"
#include "pad/ScrivexControl.h"

namespace plumeta::testing_support {
namespace {

class CaptureWindowDesignOnQt : public ::testing::Test {
 protected:
  // gtest runs this before each test. A fatal failure here skips the test body, so no test reaches
  // `form` while it is null.
  void SetUp() override {
    rig.window->Load();
    form = rig.Form();
    ASSERT_NE(form, nullptr);
  }
  // `qobject_cast` yields null when the named control's widget is not a `QAbstractButton`.
  QAbstractButton* Button(StringView name) const {
    return qobject_cast<QAbstractButton*>(form->ControlWidget(name));
  }

  QtWindowRig rig;
  // Stays null until `SetUp` fills it from the loaded rig.
  QtFormView* form = nullptr;
};

TEST_F(CaptureWindowDesignOnQt, NoMaximiseBoxAndNoControlBox) {
  // On Qt the window's decorations are its window flags. Only the title hint is set, so there are
  // no minimise, maximise or close buttons and no system menu.
  const Qt::WindowFlags flags = form->Window()->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
}

TEST_F(CaptureWindowDesignOnQt, HostsThePadControlsWidgetAtItsPlace) {
  // `dynamic_pointer_cast` gives null unless `Scrivex1` is a `ScrivexControl`. The `ASSERT` then
  // ends the test before the view lookup.
  const auto pad = std::dynamic_pointer_cast<pad::ScrivexControl>(rig.window->Scrivex1());
  ASSERT_NE(pad, nullptr);
  QWidget* widget = form->ControlWidget(u"Scrivex1");
  // The form hosts the pad control's own view widget as a direct child of the window, not a copy
  // or a wrapper.
  EXPECT_EQ(widget, pad::qt::ViewOf(pad));
  EXPECT_EQ(widget->parentWidget(), form->Window());
  // At 15 twips a pixel the twips become pixels: 60/15 = 4, 5055/15 = 337 and 2415/15 = 161.
  EXPECT_EQ(widget->geometry(), QRect(4, 0, 337, 161));  // 60, 0, 5055, 2415 twips
  // The pad control's own Visible shows and hides it.
  pad->SetVisible(false);
  // The form's `Visible` property follows the pad's `SetVisible`, so both sides report the same
  // state.
  EXPECT_FALSE(CBool(form->GetProperty(u"Scrivex1", u"Visible")));
  pad->SetVisible(true);
  EXPECT_TRUE(CBool(form->GetProperty(u"Scrivex1", u"Visible")));
}

TEST_F(CaptureWindowDesignOnQt, ButtonsCarryTheirToolTipsFontsAndColours) {
  EXPECT_EQ(Button(u"m_CmdAccept")->toolTip(), "Confirm acceptance");
  EXPECT_EQ(Button(u"m_CmdClear")->toolTip(), "Discard Image");
  EXPECT_EQ(Button(u"m_CmdNext")->toolTip(), "Next signature box");
  EXPECT_EQ(Button(u"m_CmdPrev")->toolTip(), "Previoius signature box");
  EXPECT_EQ(Button(u"m_CmdFingerprint")->toolTip(), "Capture Fingerprint instead of signature");
  EXPECT_TRUE(Button(u"m_CmdClose")->toolTip().isEmpty());

  const QFont accept = Button(u"m_CmdAccept")->font();
  EXPECT_EQ(accept.family(), "Arial");
  EXPECT_EQ(accept.pointSizeF(), 11.25);
  // `font()` keeps the requested family, while `QFontInfo` gives the family the font database
  // actually matched.
  EXPECT_EQ(QFontInfo(accept).family(), "Liberation Sans");  // Arial's metric twin
  const QFont close = Button(u"m_CmdClose")->font();
  EXPECT_EQ(close.family(), "Arial Black");
  EXPECT_EQ(close.pointSizeF(), 18);
  EXPECT_TRUE(close.bold());
  EXPECT_EQ(Button(u"m_CmdFingerprint")->font().pointSizeF(), 9);

  const QPalette palette = Button(u"m_CmdClose")->palette();
  // The close button paints its face with the palette's highlight colour.
  EXPECT_EQ(palette.color(QPalette::Button), palette.color(QPalette::Highlight));
  EXPECT_TRUE(form->Window()->autoFillBackground());
  // The window fills its own background, and the colour it fills with is the application palette's
  // window colour.
  EXPECT_EQ(form->Window()->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Window));
}

TEST_F(CaptureWindowDesignOnQt, AccessibleNamesAreTheCaptionsAndCloseForTheX) {
  EXPECT_EQ(Button(u"m_CmdAccept")->accessibleName(), "Accept");
  EXPECT_EQ(Button(u"m_CmdPrev")->accessibleName(), "Previous");
  EXPECT_EQ(Button(u"m_CmdClose")->accessibleName(), "Close");
  EXPECT_EQ(Button(u"m_CmdClose")->text(), "X");
}

TEST_F(CaptureWindowDesignOnQt, TheImageBoxIsHiddenAndStretches) {
  auto* image = qobject_cast<QLabel*>(form->ControlWidget(u"m_FingerprintImage"));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isHidden());
  EXPECT_TRUE(image->hasScaledContents());
  EXPECT_TRUE(Button(u"m_CmdFingerprint")->isHidden());
}

TEST_F(CaptureWindowDesignOnQt, TheImageBoxShowsAPictureOfThisToolkitOnly) {
  QImage bmp(4, 3, QImage::Format_RGB32);
  bmp.fill(Qt::gray);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The `&&` runs `save` only when the buffer opened, so `bytes` ends up holding a complete BMP
  // file.
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && bmp.save(&buffer, "BMP"));
  const auto picture = rig.pictures.Load(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_NE(picture, nullptr);
  auto* image = qobject_cast<QLabel*>(form->ControlWidget(u"m_FingerprintImage"));
  form->SetPicture(u"m_FingerprintImage", picture);
  // The label's pixmap takes the picture's pixel size of 4 x 3.
  EXPECT_EQ(image->pixmap().size(), QSize(4, 3));
  // A null picture clears the pixmap.
  form->SetPicture(u"m_FingerprintImage", nullptr);
  EXPECT_TRUE(image->pixmap().isNull());
  fakes::FakePictureLoader::FakePicture foreign(4, 3);
  try {
    // A picture that this toolkit's loader did not make is refused with an error. `FAIL` runs only
    // if `SetPicture` returns without throwing.
    form->SetPicture(u"m_FingerprintImage", std::make_shared<fakes::FakePictureLoader::FakePicture>(foreign));
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kInvalidPropertyValue);
  }
}

TEST_F(CaptureWindowDesignOnQt, TabOrderRunsFromPreviousToClose) {
  const char16_t* const order[] = {u"m_CmdPrev",  u"m_CmdNext",   u"m_CmdFingerprint",
                                   u"m_CmdClear", u"m_CmdAccept", u"m_CmdClose"};
  // There are five adjacent pairs, from Previous→Next through Accept→Close.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget* next = Button(order[i])->nextInFocusChain();
    // Widgets in the focus chain that are not buttons are passed over, so only the buttons'
    // relative order counts. A null pointer ends the walk and fails the comparison.
    while (next != nullptr && qobject_cast<QAbstractButton*>(next) == nullptr)
      next = next->nextInFocusChain();
    EXPECT_EQ(next, Button(order[i + 1])) << i;
  }
}

TEST_F(CaptureWindowDesignOnQt, AnAcceleratorPressesItsButton) {
  rig.window->Show();
  // Qt delivers a window-context shortcut only to the active window, so the window is activated
  // and the test waits for it before the key press.
  form->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  EXPECT_EQ(Button(u"m_CmdAccept")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
  QTest::keyClick(form->Window(), Qt::Key_A, Qt::AltModifier);
  // The button shows itself pressed for a moment before the click.
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.events->events.size() >= 2; }, 5000));
  EXPECT_EQ(rig.events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked"}));
  // After the accelerator, the form still reports a control holding focus.
  EXPECT_TRUE(rig.window->HasActiveControl());
}

TEST_F(CaptureWindowDesignOnQt, TopmostKeepsTheWindowShown) {
  rig.window->Show();
  rig.window->SetTopmost(true);
  // Changing the window flags on a shown Qt widget hides it. The visibility checks prove the
  // window is shown again after each change.
  EXPECT_TRUE(form->Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form->Window()->isVisible());
  rig.window->SetTopmost(false);
  EXPECT_FALSE(form->Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form->Window()->isVisible());
  // Neither change raised a message box.
  EXPECT_TRUE(rig.boxes.boxes.empty());
}

}  // namespace
}  // namespace plumeta::testing_support
