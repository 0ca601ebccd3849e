// The capture window's LCD drawing (buttons, a paged annotation, the sign
// line) run on our pad control with a platform's fonts and the virtual pad.
// Each page the signer sees is pictured; the pictures side by side are
// compared pixel by pixel with the platform's checked-in PNG
// (scripts/regenerate-golden.sh pad writes it anew).

#include <gtest/gtest.h>

#include <algorithm>

#include "capture/LcdButton.h"
#include "capture/SignCaptureForm.h"
#include "fakes/FakePlatform.h"
#include "helpers/GoldenPicture.h"
#include "helpers/OpenedLcdPad.h"
#include "helpers/PadPlatformRig.h"
#include "pad/PadWindowLook.h"
#include "pad/ScrivexControl.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta::pad {
namespace {

constexpr int kScale = 2;
constexpr int kGap = 8;

const char16_t* const kAgreement =
    u"Loan agreement 4711\r\n\r\n"
    u"I confirm that I have read the agreement of 12 March, its general terms on pages 1 to 6 "
    u"and the schedule of payments, and that I was told of my right to withdraw within fourteen days.\r\n"
    u"I agree that my signature is kept together with the document and the time of signing, "
    u"and that the lender may check it against the copy of my identity card.\r\n\r\n"
    u"Amount: 12,000.00\tRate: 4.9 %\r\nTerm: 48 months\tFirst payment: 1 May";

// A capture window on the fake services whose hosted pad control is ours,
// bound to the virtual pad of the 320 x 240 model; laid out as the device
// class lays it out when it opens an LCD pad, with the LCD buttons and the sign line on.
class WindowOnVirtualPad {
 public:
  WindowOnVirtualPad() {
    control_ = rig_->CreateHostedControl();
    fake_.objects.Register(kPadHostedClass, [this] { return control_; });
    fake_.files.AddFolder(u"C:\\Logs");
    globals_.g_Log = std::make_shared<Log>(globals_);
    globals_.g_Log->Init(u"C:\\Logs\\pad.log");
    globals_.g_Log->SetEnabled(true);
    window_ = std::make_shared<SignCaptureForm>(globals_);
    window_->Load();
    globals_.g_LcdSigLine = true;
    testing_support::LayOutForOpenedLcdPad(globals_, *window_);
  }

  SignCaptureForm& Window() { return *window_; }
  VirtualPadDevice& Device() { return rig_->Device(); }
  ink::Raster Display() { return LcdPicture(Device().Lcd(), LcdMemory::Plane::kDisplay, kScale); }
  // The boxes shown so far: none is expected.
  std::size_t Boxes() const { return fake_.boxes.boxes.size(); }

  // The host's text, then the first page as the device class shows it.
  void DisplayContentThenDisplay(const String& text) {
    window_->SetAnnotation(text);
    window_->ShowButtons();
    window_->ShowAnnotationPageZero();
  }
  // What a tap on "->" does: the next page's buttons, then its text.
  void NextPage() {
    window_->ClearLCD();
    window_->m_Page = static_cast<std::int16_t>(window_->m_Page + 1);
    window_->ShowButtons();
    window_->ShowAnnotation();
  }

 private:
  std::unique_ptr<testing_support::PadPlatformRig> rig_ = testing_support::MakePadPlatformRig();
  fakes::FakePlatform fake_;
  GlobalVars globals_{fake_.platform};
  std::shared_ptr<ScrivexControl> control_;
  std::shared_ptr<SignCaptureForm> window_;
};

// The pages side by side: the first text page, the last text page, the signing page.
ink::Raster DrawPages() {
  WindowOnVirtualPad pad;
  pad.DisplayContentThenDisplay(kAgreement);
  EXPECT_TRUE(pad.Window().m_MultiPage);
  EXPECT_EQ(pad.Window().m_PageCount, 2);
  std::vector<ink::Raster> pages{pad.Display()};
  pad.NextPage();
  pages.push_back(pad.Display());
  pad.NextPage();
  EXPECT_TRUE(pad.Window().OnSigningPage());
  pages.push_back(pad.Display());
  EXPECT_EQ(pad.Boxes(), 0u);

  const int w = pages[0].width, h = pages[0].height;
  ink::Raster strip = ink::Raster::White(3 * w + 2 * kGap, h);
  for (int i = 0; i < 3; ++i) {
    for (int y = 0; y < h; ++y) {
      const ink::Raster& page = pages[static_cast<std::size_t>(i)];
      std::copy_n(page.Row(y), w, strip.Row(y) + i * (w + kGap));
    }
  }
  return strip;
}

TEST(CaptureWindowLcd, PagesOfAnAnnotationWithButtonsAndSignLine) {
  const ink::Raster actual = DrawPages();
  testing_support::ExpectMatchesGolden(actual, PLUMETA_PAD_GOLDEN_DIR, "capture_window_pages",
                                       "scripts/regenerate-golden.sh pad");
}

// What the memories hold after each page, independent of the font's shapes.
TEST(CaptureWindowLcd, EachPageShowsItsButtonsAndTheSigningPageItsLine) {
  WindowOnVirtualPad pad;
  auto& lcd = pad.Device().Lcd();
  auto dark = [&](int x, int y) { return lcd.Pixel(LcdMemory::Plane::kDisplay, x, y); };
  auto framed = [&](const LcdButton& b) {  // the top and bottom two rows are set across the button
    for (int x = b.Left(); x < b.Left() + b.Width(); ++x) {
      for (int y : {b.Top(), b.Top() + 1, b.Top() + b.Height() - 2, b.Top() + b.Height() - 1}) {
        if (!dark(x, y)) return false;
      }
    }
    return true;
  };
  auto dark_in = [&](int left, int top, int width, int height) {
    int n = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) n += dark(x, y) ? 1 : 0;
    return n;
  };
  SignCaptureForm& w = pad.Window();
  pad.DisplayContentThenDisplay(kAgreement);
  EXPECT_TRUE(framed(*w.m_BtnNext));
  EXPECT_EQ(dark_in(0, 0, w.m_SigAreaLeft, w.m_BtnNext->Top()), 0) << "no other button";
  EXPECT_GT(dark_in(w.m_SigAreaLeft, 0, 320 - w.m_SigAreaLeft, 240), 500) << "the text";
  EXPECT_EQ(dark_in(0, 0, 320, 240) - dark_in(0, 0, w.m_SigAreaLeft, 240),
            dark_in(w.m_SigAreaLeft, 0, 320 - w.m_SigAreaLeft, 240))
      << "text only right of the buttons";

  pad.NextPage();
  EXPECT_TRUE(framed(*w.m_BtnPrev));
  EXPECT_TRUE(framed(*w.m_BtnNext));
  EXPECT_EQ(pad.Device().Spots().Count(), 2u);

  pad.NextPage();
  EXPECT_TRUE(framed(*w.m_BtnClear));
  EXPECT_TRUE(framed(*w.m_BtnOk));
  EXPECT_TRUE(framed(*w.m_BtnPrev));
  EXPECT_EQ(pad.Device().Spots().Count(), 3u);
  EXPECT_GT(dark_in(w.m_XLineLeft, w.m_XLineTop, w.m_XLineWidth, w.m_XLineHeight), w.m_XLineWidth / 2)
      << "the sign line";
  EXPECT_LE(w.m_XLineLeft + w.m_XLineWidth, 320) << "the sign line fits";
  EXPECT_EQ(dark_in(w.m_SigAreaLeft, 0, 320 - w.m_SigAreaLeft, w.m_XLineTop), 0)
      << "no text on the signing page";
}

// The pressed look complements the band on the display and the release shows
// the image from background memory again.
TEST(CaptureWindowLcd, PressingAButtonInvertsItsBandAndReleasingRestoresIt) {
  WindowOnVirtualPad pad;
  SignCaptureForm& w = pad.Window();
  w.LCDButtonShow(1);
  const ink::Raster normal = pad.Display();
  LcdButton& clear = *w.m_BtnClear;
  clear.SetPressed(true);
  auto& lcd = pad.Device().Lcd();
  int inverted = 0;
  for (int y = clear.Top() + 2; y < clear.Top() + clear.Height() - 2; ++y)
    for (int x = clear.Left(); x < clear.Left() + clear.Width(); ++x)
      inverted +=
          lcd.Pixel(LcdMemory::Plane::kDisplay, x, y) != lcd.Pixel(LcdMemory::Plane::kBackground, x, y);
  EXPECT_EQ(inverted, clear.Width() * (clear.Height() - 4));
  clear.SetPressed(false);
  EXPECT_EQ(pad.Display().pixels, normal.pixels);
}

}  // namespace
}  // namespace plumeta::pad
