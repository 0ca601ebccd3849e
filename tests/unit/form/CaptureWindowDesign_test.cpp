// The capture window's design as a platform's window system shows it:
// decorations, the hosted pad control, tool tips, fonts, colours,
// accelerators, tab order.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "helpers/CaptureWindowRig.h"
#include "pad/ScrivexControl.h"

namespace plumeta::testing_support {
namespace {

// A BMP file of a grey picture, 4 x 3 pixels of 24 bits.
std::vector<std::uint8_t> GreyBmp() {
  static const std::uint8_t header[] = {'B', 'M', 90, 0, 0, 0, 0,    0,    0, 0, 54,   0,    0,  0, 40, 0,
                                        0,   0,   4,  0, 0, 0, 3,    0,    0, 0, 1,    0,    24, 0, 0,  0,
                                        0,   0,   36, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0,  0};
  // The buffer holds 54 header bytes and 36 pixel bytes, every byte first set to 0xA0. Equal blue,
  // green and red bytes give grey.
  std::vector<std::uint8_t> b(54 + 36, 0xA0);
  // The header array is shorter than 54 bytes, so zeroing the whole header first keeps its tail at
  // zero instead of 0xA0.
  std::fill(b.begin(), b.begin() + 54, std::uint8_t{0});
  std::copy(std::begin(header), std::end(header), b.begin());
  return b;
}

class CaptureWindowDesign : public ::testing::Test {
 protected:
  void SetUp() override {
    rig->window->Load();
    ASSERT_NE(rig->window->form(), nullptr);
  }

  // Each test gets a fresh rig from the factory. The tests read only the rig's look records and
  // queries, never toolkit widgets, so the same checks apply to whichever window system the rig
  // wraps.
  std::unique_ptr<CaptureWindowRig> rig = MakeCaptureWindowRig();
};

TEST_F(CaptureWindowDesign, NoMaximiseBoxAndNoControlBox) {
  // `Look` reports the window's decorations as flags; only the title bar is expected to be
  // present.
  const WindowLook look = rig->Look();
  EXPECT_TRUE(look.title_bar);
  EXPECT_FALSE(look.max_button);
  EXPECT_FALSE(look.min_button);
  EXPECT_FALSE(look.close_button);
  EXPECT_FALSE(look.system_menu);
}

TEST_F(CaptureWindowDesign, HostsThePadControlsViewAtItsPlace) {
  const auto pad = std::dynamic_pointer_cast<pad::ScrivexControl>(rig->window->Scrivex1());
  ASSERT_NE(pad, nullptr);
  // The control named `Scrivex1` shows the pad control's own view.
  EXPECT_TRUE(rig->ShowsViewOf(u"Scrivex1", pad));
  const ControlLook view = rig->Control(u"Scrivex1");
  // The pixel values are the twips divided by 15: 60 → 4, 5055 → 337, 2415 → 161.
  EXPECT_EQ(view.left, 4);  // 60, 0, 5055, 2415 twips
  EXPECT_EQ(view.top, 0);
  EXPECT_EQ(view.width, 337);
  EXPECT_EQ(view.height, 161);
  // The pad control's own Visible shows and hides it.
  pad->SetVisible(false);
  // The model's `Visible` property follows the pad control's `SetVisible` both ways.
  EXPECT_FALSE(CBool(rig->Model().GetProperty(u"Scrivex1", u"Visible")));
  pad->SetVisible(true);
  EXPECT_TRUE(CBool(rig->Model().GetProperty(u"Scrivex1", u"Visible")));
}

TEST_F(CaptureWindowDesign, ButtonsCarryTheirToolTipsFontsAndColours) {
  EXPECT_EQ(rig->Button(u"m_CmdAccept").tool_tip, u"Confirm acceptance");
  EXPECT_EQ(rig->Button(u"m_CmdClear").tool_tip, u"Discard Image");
  EXPECT_EQ(rig->Button(u"m_CmdNext").tool_tip, u"Next signature box");
  EXPECT_EQ(rig->Button(u"m_CmdPrev").tool_tip, u"Previoius signature box");
  EXPECT_EQ(rig->Button(u"m_CmdFingerprint").tool_tip, u"Capture Fingerprint instead of signature");
  EXPECT_TRUE(rig->Button(u"m_CmdClose").tool_tip.empty());

  const ButtonAppearance accept = rig->Button(u"m_CmdAccept");
  EXPECT_EQ(accept.font_face, u"Arial");
  EXPECT_EQ(accept.font_points, 11.25);
  // `resolved_face` is the family actually used on this system, while `font_face` keeps the
  // requested one.
  EXPECT_EQ(accept.resolved_face, u"Liberation Sans");  // Arial's metric twin
  const ButtonAppearance close = rig->Button(u"m_CmdClose");
  EXPECT_EQ(close.font_face, u"Arial Black");
  EXPECT_EQ(close.font_points, 18);
  EXPECT_TRUE(close.bold);
  EXPECT_EQ(rig->Button(u"m_CmdFingerprint").font_points, 9);

  // Only the close button paints its face in the highlight colour; Accept keeps the normal one.
  EXPECT_TRUE(close.highlight_face);
  EXPECT_FALSE(accept.highlight_face);
  // The window paints its own background colour.
  EXPECT_TRUE(rig->Look().own_back_colour);
}

TEST_F(CaptureWindowDesign, AccessibleNamesAreTheCaptionsAndCloseForTheX) {
  EXPECT_EQ(rig->Button(u"m_CmdAccept").accessible_name, u"Accept");
  EXPECT_EQ(rig->Button(u"m_CmdPrev").accessible_name, u"Previous");
  EXPECT_EQ(rig->Button(u"m_CmdClose").accessible_name, u"Close");
  EXPECT_EQ(rig->Button(u"m_CmdClose").text, u"X");
}

TEST_F(CaptureWindowDesign, TheImageBoxIsHiddenAndStretches) {
  const ControlLook image = rig->Control(u"m_FingerprintImage");
  ASSERT_TRUE(image.found);
  // The image box exists but starts hidden, as does the fingerprint button.
  EXPECT_FALSE(image.visible);
  EXPECT_TRUE(rig->ImageStretches(u"m_FingerprintImage"));
  EXPECT_FALSE(rig->Control(u"m_CmdFingerprint").visible);
}

TEST_F(CaptureWindowDesign, TheImageBoxShowsAPictureOfThisToolkitOnly) {
  const auto picture = rig->Pictures().Load(GreyBmp());
  ASSERT_NE(picture, nullptr);
  rig->Model().SetPicture(u"m_FingerprintImage", picture);
  // The picture's pixel size, 4 x 3, reaches the image box.
  EXPECT_EQ(rig->ImagePictureSize(u"m_FingerprintImage"), std::make_pair(4, 3));
  rig->Model().SetPicture(u"m_FingerprintImage", nullptr);
  // With no picture the reported size is 0 x 0.
  EXPECT_EQ(rig->ImagePictureSize(u"m_FingerprintImage"), std::make_pair(0, 0));
  fakes::FakePictureLoader::FakePicture foreign(4, 3);
  try {
    // A picture not made by this toolkit's loader is refused. Reaching `FAIL` means nothing was
    // thrown.
    rig->Model().SetPicture(u"m_FingerprintImage",
                            std::make_shared<fakes::FakePictureLoader::FakePicture>(foreign));
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kInvalidPropertyValue);
  }
}

TEST_F(CaptureWindowDesign, TabOrderRunsFromPreviousToClose) {
  const char16_t* const order[] = {u"m_CmdPrev",  u"m_CmdNext",   u"m_CmdFingerprint",
                                   u"m_CmdClear", u"m_CmdAccept", u"m_CmdClose"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    // `NextInTabOrder` names the control that takes focus after the given one. The streamed index
    // shows which pair broke.
    EXPECT_EQ(rig->NextInTabOrder(order[i]), order[i + 1]) << i;
  }
}

TEST_F(CaptureWindowDesign, AnAcceleratorPressesItsButton) {
  rig->window->Show();
  // The accelerator is reported as text, so Accept's caption marks A as its key with Alt.
  EXPECT_EQ(rig->Button(u"m_CmdAccept").accelerator, u"Alt+A");
  rig->PressAccelerator(u'A');
  // The button shows itself pressed for a moment before the click.
  EXPECT_TRUE(rig->WaitFor([&] { return rig->events->events.size() >= 2; }, 5000));
  // The form's state update comes before the click event.
  EXPECT_EQ(rig->events->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked"}));
  EXPECT_TRUE(rig->window->HasActiveControl());
}

TEST_F(CaptureWindowDesign, TopmostKeepsTheWindowShown) {
  rig->window->Show();
  rig->window->SetTopmost(true);
  // `topmost` and `shown` are read fresh after each change. The window must stay shown whichever
  // way the setting goes.
  EXPECT_TRUE(rig->Look().topmost);
  EXPECT_TRUE(rig->Look().shown);
  rig->window->SetTopmost(false);
  EXPECT_FALSE(rig->Look().topmost);
  EXPECT_TRUE(rig->Look().shown);
  // Toggling topmost raised no message box.
  EXPECT_TRUE(rig->boxes.boxes.empty());
}

}  // namespace
}  // namespace plumeta::testing_support
