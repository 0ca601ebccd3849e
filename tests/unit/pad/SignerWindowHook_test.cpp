// The scripted signer's hold on a window that shows a pad control: each window action reaches what
// the window does for it, and the hold ends when undone; objects that are no pad control on a pad
// give no hold.
#include "pad/SignerWindowHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PadTestSupport.h"
#include "fakes/FakeFonts.h"
#include "fakes/FakePoster.h"
#include "pad/PadObjectFactory.h"

namespace plumeta::pad {
namespace {

struct HookRig : testing::IniOnFiles {
  HookRig() {
    Write(std::string(kDefaultPadIniPath), testing::ShippedIni());
    PadObjectFactory::Options o;
    o.notes = &notes;
    factory = std::make_unique<PadObjectFactory>(
        ini, files, clock,
        ControlSeams{std::make_shared<fakes::FakePoster>(), std::make_shared<fakes::FakeFonts>()}, o);
  }
  // A window that records what it is asked and answers `answer`.
  SignerWindow Window(bool answer) {
    return SignerWindow{[this, answer] {
                          done.push_back("close");
                          return answer;
                        },
                        [this, answer](const std::string& file) {
                          done.push_back("snapshot " + file);
                          return answer;
                        },
                        [this, answer](const String& button) {
                          done.push_back("press " + ToUtf8(button));
                          return answer;
                        }};
  }
  fakes::ManualClock clock;
  std::ostringstream notes;
  std::unique_ptr<PadObjectFactory> factory;
  std::vector<std::string> done;
};

TEST(SignerWindowHook, EachWindowActionReachesTheWindowUntilUndone) {
  for (const bool answer : {true, false}) {
    HookRig rig;
    auto pad = rig.factory->CreateHostedControl();
    const auto undo = ConnectSignerWindow(pad, rig.Window(answer));
    ASSERT_TRUE(undo);
    VirtualPadDevice& device = rig.factory->Device();
    EXPECT_EQ(device.ActOnWindow(WindowAction{WindowAction::Kind::kClick, "Bestätigen"}), answer);
    EXPECT_EQ(device.ActOnWindow(WindowAction{WindowAction::Kind::kSnapshot, "", "C:\\Shots\\w.png"}),
              answer);
    EXPECT_EQ(device.ActOnWindow(WindowAction{WindowAction::Kind::kClose}), answer);
    EXPECT_EQ(rig.done, (std::vector<std::string>{"press Bestätigen", "snapshot C:\\Shots\\w.png", "close"}));
    undo();
    EXPECT_FALSE(device.ActOnWindow(WindowAction{WindowAction::Kind::kClose}));
    EXPECT_EQ(rig.done.size(), 3u);
  }
}

TEST(SignerWindowHook, NoHoldWithoutAPadControlOnAPad) {
  HookRig rig;
  EXPECT_FALSE(ConnectSignerWindow(nullptr, rig.Window(true)));
  EXPECT_FALSE(ConnectSignerWindow(rig.factory->CreateWindowlessControl(), rig.Window(true)));
  EXPECT_FALSE(rig.factory->Device().ActOnWindow(WindowAction{WindowAction::Kind::kClose}));
  EXPECT_TRUE(rig.done.empty());
}

}  // namespace
}  // namespace plumeta::pad
