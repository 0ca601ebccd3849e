// Our pad control's Win32 parts under Wine: the GDI fonts (LCD texts in whole
// pixels and no taller than their line, captions grey only when smoothed, one
// note for each face Windows substitutes) and the view's window, whose mouse
// input becomes pen input on the virtual pad while the tablet is open.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "Win32UiSupport.h"
#include "adapters/win32/form/Win32FormSurface.h"
#include "adapters/win32/pad/Win32Fonts.h"
#include "helpers/CaptureWindowRig.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad::win32 {
namespace {

int Greys(const TextPicture& t) {
  return static_cast<int>(
      std::count_if(t.coverage.begin(), t.coverage.end(), [](std::uint8_t c) { return c > 0 && c < 255; }));
}

TEST(Win32Fonts, LcdTextsAreWholePixelsWithinTheirLine) {
  Win32Fonts fonts(nullptr);
  for (const auto& [face, height] : {std::pair<String, int>{u"Arial", 19}, {u"Courier New", 12}, {u"", 28}}) {
    const TextPicture text = fonts.LcdText(face, height, u"Sign here");
    ASSERT_GT(text.width, 0);
    EXPECT_LE(text.height, height);
    EXPECT_EQ(Greys(text), 0);
    EXPECT_GT(std::count(text.coverage.begin(), text.coverage.end(), 255), 20);
    EXPECT_EQ(fonts.LcdTextWidth(face, height, u"Sign here"), text.width);
  }
  EXPECT_LT(fonts.LcdTextWidth(u"Arial", 12, u"Sign here"), fonts.LcdTextWidth(u"Arial", 24, u"Sign here"));
}

TEST(Win32Fonts, CaptionsAreGreyAtTheEdgesOnlyWhenSmoothed) {
  Win32Fonts fonts(nullptr);
  const TextPicture sharp = fonts.Caption(u"Contract 42", 20, false);
  const TextPicture smooth = fonts.Caption(u"Contract 42", 20, true);
  EXPECT_GT(sharp.width, 50);
  EXPECT_GE(sharp.height, 20);
  EXPECT_EQ(Greys(sharp), 0);
  EXPECT_GT(Greys(smooth), 20);
  EXPECT_EQ(fonts.Caption(u"", 20, true).width, 0);
}

TEST(Win32Fonts, AFaceWindowsSubstitutesIsNotedOnce) {
  std::ostringstream notes;
  Win32Fonts fonts(&notes);
  const String stand_in = fonts.ResolvedFace(u"No Such Face Plumeta");
  ASSERT_FALSE(stand_in.empty());
  fonts.LcdText(u"No Such Face Plumeta", 19, u"a");
  fonts.LcdText(u"No Such Face Plumeta", 12, u"b");
  fonts.LcdTextWidth(u"NO SUCH FACE PLUMETA", 19, u"c");
  const std::string line =
      "Scrivex: the font No Such Face Plumeta is missing; " + ToUtf8(stand_in) + " stands in\n";
  EXPECT_EQ(notes.str().substr(0, line.size()), line);
  EXPECT_EQ(notes.str().find(line, 1), std::string::npos) << notes.str();
}

// The capture window's pad view, with the mouse's messages as Windows sends them.
class PadViewInput : public ::testing::Test {
 protected:
  void SetUp() override {
    rig->window->Load();
    rig->window->Show();
    ASSERT_TRUE(rig->WaitShown());
    auto& surface = dynamic_cast<form::Win32FormSurface&>(rig->Model().Surface());
    view = surface.ControlWindow(u"Scrivex1");
    ASSERT_NE(view, nullptr);
    pad = std::dynamic_pointer_cast<ScrivexControl>(rig->window->Scrivex1());
    ASSERT_NE(pad, nullptr);
  }
  // A stroke of the left button across the view's middle.
  void Stroke() {
    RECT r{};
    ::GetClientRect(view, &r);
    const int y = r.bottom / 2;
    ::SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 4, y));
    for (int x = r.right / 4; x <= 3 * r.right / 4; x += 10)
      ::SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + (x % 20) / 2));
    ::SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(3 * r.right / 4, y));
    testing_support::PumpMessages();
  }

  std::unique_ptr<testing_support::CaptureWindowRig> rig = testing_support::MakeCaptureWindowRig();
  HWND view = nullptr;
  std::shared_ptr<ScrivexControl> pad;
};

TEST_F(PadViewInput, TheMouseSignsWhileTheTabletIsOpen) {
  pad->SetTabletState(1);
  Stroke();
  EXPECT_GT(pad->numberOfTabletPoints(), 5);
  EXPECT_FALSE(pad->SigString().empty());
}

TEST_F(PadViewInput, AClosedTabletTakesNoInk) {
  Stroke();
  EXPECT_EQ(pad->numberOfTabletPoints(), 0);
}

}  // namespace
}  // namespace plumeta::pad::win32
