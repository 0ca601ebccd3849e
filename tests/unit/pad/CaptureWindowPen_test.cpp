// The capture window's pen events from our pad control on the virtual pad,
// the window on the fake toolkit: a tap on the LCD's "OK " whose Accept ends
// the window while the control's own pen dispatch still runs.

#include <gtest/gtest.h>

#include "PadTestSupport.h"
#include "pad/ScrivexControl.h"
#include "capture/LcdButton.h"
#include "capture/SignCaptureForm.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingFormEvents.h"
#include "helpers/OpenedLcdPad.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta::pad {
namespace {

// A loaded window whose hosted control is a new one of ours on the 320 x 240
// virtual pad, held by nothing but the window and its form; the tablet open,
// the LCD buttons laid out and the single page of a short text shown.
class WindowPenOnVirtualPad : public ::testing::Test {
 protected:
  WindowPenOnVirtualPad() {
    fake_.objects.Register(kPadHostedClass, [this] { return rig_.factory->CreateHostedControl(); });
    fake_.files.AddFolder(u"C:\\Logs");
    globals_.g_Log = std::make_shared<Log>(globals_);
    globals_.g_Log->Init(u"C:\\Logs\\pad.log");
    globals_.g_Log->SetEnabled(true);
    window_ = std::make_shared<SignCaptureForm>(globals_);
    window_->SetEvents(events_);
    window_->Load();
    control_ = std::dynamic_pointer_cast<ScrivexControl>(window_->Scrivex1());
    window_->Scrivex1()->SetTabletState(1);
    window_->Scrivex1()->SetPenEventMask(3);
    testing_support::LayOutForOpenedLcdPad(globals_, *window_);
    window_->SetAnnotation(u"Sign below");
    window_->ShowButtons();
    window_->ShowAnnotationPageZero();
  }

  // Touches the LCD at the middle of a button with the pen and lifts it;
  // nothing here holds the window meanwhile.
  void Tap(std::int32_t px, std::int32_t py) {
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(Device().LcdToTablet(px, py, x, y));
    Device().PenDown(x, y);
    Device().PenUp(x, y);
  }
  VirtualPadDevice& Device() { return rig_.factory->Device(); }

  testing::PadRig rig_;
  fakes::FakePlatform fake_;
  GlobalVars globals_{fake_.platform};
  std::shared_ptr<fakes::RecordingFormEvents> events_ = std::make_shared<fakes::RecordingFormEvents>();
  std::shared_ptr<SignCaptureForm> window_;
  std::weak_ptr<ScrivexControl> control_;
};

// The host ends the device inside AcceptClicked: the window unloads and goes,
// and with it the last references to the control, inside the control's own
// pen-up. The pen-up ends quietly; the control goes once its dispatch ends.
TEST_F(WindowPenOnVirtualPad, AnOkTapWhoseAcceptEndsTheWindow) {
  ASSERT_FALSE(control_.expired());
  const std::weak_ptr<SignCaptureForm> window = window_;
  bool control_alive_in_accept = false;
  events_->During("AcceptClicked", [this, &control_alive_in_accept] {
    window_->Unload();
    window_.reset();
    control_alive_in_accept = !control_.expired();
  });
  const LcdButton& ok = *window_->m_BtnOk;
  Tap(ok.Left() + ok.Width() / 2, ok.Top() + ok.Height() / 2);
  EXPECT_EQ(events_->events, (std::vector<std::string>{"UpdateSignCaptureFormState", "AcceptClicked",
                                                       "UpdateSignCaptureFormState"}));
  EXPECT_TRUE(fake_.boxes.boxes.empty());
  EXPECT_TRUE(control_alive_in_accept);
  EXPECT_TRUE(window.expired());
  EXPECT_TRUE(control_.expired());
  // The pad goes on without the control.
  Device().PenDown(100, 100);
  Device().PenUp(100, 100);
  EXPECT_EQ(events_->events.size(), 3u);
}

}  // namespace
}  // namespace plumeta::pad
