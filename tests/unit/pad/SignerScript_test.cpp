/*
 * Tests the signer script parser, ScriptTimeline and the window hooks of VirtualPadDevice that the
 * script player drives. ParseSignerScript turns text into steps, or into an error naming a line
 * with no steps at all. ScriptTimeline flattens those steps into actions, each carrying the delay
 * to wait before it runs. SignerScriptPlayer replays the actions on a device: pen actions go to
 * the device, and window actions go to the newest hook registered on it.
 */
#include "pad/SignerScript.h"

#include <gtest/gtest.h>

#include "adapters/qt/pad/SignerScriptPlayer.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::pad {
namespace {

// Loads a built-in model so the device needs no INI file; the result of BuiltInModel is not
// checked, since the name is one of the built-in sections.
AttachedPad BuiltInPad() {
  AttachedPad pad;
  BuiltInModel("LumavoLCD4X3", pad.model);
  return pad;
}

TEST(SignerScript, ParsesEveryCommand) {
  // Mixes a comment, a blank line, a tab separator, a CRLF ending, a tablet point with a negative
  // coordinate and a tap with a hold time; the comment and blank lines give no step, so 8 lines
  // yield 6 steps.
  const SignerScript s = ParseSignerScript(
      "# a signing\n"
      "wait 200\n"
      "stroke lcd 10,10 50,40\t90,10\r\n"
      "\n"
      "tap tablet 500,-3 250\n"
      "tap lcd 1,2\n"
      "disconnect\n"
      "connect");
  ASSERT_TRUE(s.Ok()) << s.error;
  ASSERT_EQ(s.steps.size(), 6u);
  EXPECT_EQ(s.steps[0].kind, ScriptStep::Kind::kWait);
  EXPECT_EQ(s.steps[0].ms, 200);
  EXPECT_EQ(s.steps[1].kind, ScriptStep::Kind::kStroke);
  EXPECT_EQ(s.steps[1].space, ScriptSpace::kLcd);
  EXPECT_EQ(s.steps[1].points, (std::vector<ScriptPoint>{{10, 10}, {50, 40}, {90, 10}}));
  EXPECT_EQ(s.steps[2].kind, ScriptStep::Kind::kTap);
  EXPECT_EQ(s.steps[2].space, ScriptSpace::kTablet);
  EXPECT_EQ(s.steps[2].points, (std::vector<ScriptPoint>{{500, -3}}));
  EXPECT_EQ(s.steps[2].ms, 250);
  // The plain "tap lcd 1,2" has no hold time and gets the default.
  EXPECT_EQ(s.steps[3].ms, SignerScript::kDefaultTapMs);
  EXPECT_EQ(s.steps[4].kind, ScriptStep::Kind::kDisconnect);
  EXPECT_EQ(s.steps[5].kind, ScriptStep::Kind::kConnect);
}

TEST(SignerScript, ParsesTheWindowCommands) {
  const SignerScript s = ParseSignerScript(
      "click Accept\nclick Clear\nclick Next\nclick Previous\nclick Close\nclick Fingerprint\nclose\n"
      "snapshot pad /tmp/lcd.png\nsnapshot window w.png\n");
  ASSERT_TRUE(s.Ok()) << s.error;
  ASSERT_EQ(s.steps.size(), 9u);
  const char* const names[] = {"Accept", "Clear", "Next", "Previous", "Close", "Fingerprint"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s.steps[i].kind, ScriptStep::Kind::kClick);
    EXPECT_EQ(s.steps[i].button, names[i]);
  }
  EXPECT_EQ(s.steps[6].kind, ScriptStep::Kind::kClose);
  EXPECT_EQ(s.steps[7].kind, ScriptStep::Kind::kSnapshot);
  EXPECT_EQ(s.steps[7].button, "pad");
  EXPECT_EQ(s.steps[7].file, "/tmp/lcd.png");
  EXPECT_EQ(s.steps[8].button, "window");
  EXPECT_EQ(s.steps[8].file, "w.png");
  // Each window command becomes exactly one timeline action, so 9 steps give 9 actions, with the
  // snapshot's target and file carried over.
  const auto t = ScriptTimeline(s.steps);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[8].kind, ScriptAction::Kind::kSnapshot);
  EXPECT_EQ(t[8].button, "window");
  EXPECT_EQ(t[8].file, "w.png");
}

// A faulty line gives an error naming it, and no steps at all.
TEST(SignerScript, FaultsNameTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 3", "line 1: unknown command \"jump\""},
      {"wait", "line 1: wait takes one number of milliseconds"},
      {"wait -1", "line 1: wait needs 0 to 600000 milliseconds, not \"-1\""},
      {"wait 600001", "line 1: wait needs 0 to 600000 milliseconds, not \"600001\""},
      {"wait 1x", "line 1: wait needs 0 to 600000 milliseconds, not \"1x\""},
      {"\n\nstroke pen 1,1", "line 3: expected lcd or tablet, not \"pen\""},
      {"stroke lcd", "line 1: stroke needs lcd or tablet and a point"},
      {"stroke lcd 1,1 2", "line 1: expected a point x,y, not \"2\""},
      {"stroke lcd 1,40000", "line 1: expected a point x,y, not \"1,40000\""},
      {"tap lcd 1,1 2,2 3", "line 1: tap takes one point and an optional hold time"},
      {"tap lcd 1,1 x", "line 1: tap hold needs 0 to 600000 milliseconds, not \"x\""},
      {"wait 1\nconnect now", "line 2: connect takes no arguments"},
      {"disconnect 1", "line 1: disconnect takes no arguments"},
      {"close now", "line 1: close takes no arguments"},
      {"click", "line 1: click needs one of Accept, Clear, Next, Previous, Close, Fingerprint"},
      {"click accept",
       "line 1: click needs one of Accept, Clear, Next, Previous, Close, Fingerprint, not \"accept\""},
      {"click OK",
       "line 1: click needs one of Accept, Clear, Next, Previous, Close, Fingerprint, not \"OK\""},
      {"click Next Next",
       "line 1: click needs one of Accept, Clear, Next, Previous, Close, Fingerprint, not \"Next\""},
      {"snapshot", "line 1: snapshot needs pad or window and a file name"},
      {"snapshot lcd x.png", "line 1: snapshot needs pad or window and a file name"},
      {"snapshot pad", "line 1: snapshot needs pad or window and a file name"},
      {"snapshot pad a b", "line 1: snapshot needs pad or window and a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SignerScript s = ParseSignerScript(c.text);
    EXPECT_EQ(s.error, c.error);
    EXPECT_TRUE(s.steps.empty());
  }
}

TEST(SignerScript, KeepsWithinItsLimits) {
  std::string many;
  for (std::size_t i = 0; i <= SignerScript::kMaxSteps; ++i) many += "connect\n";
  EXPECT_EQ(ParseSignerScript(many).error, "line 10001: too many commands");

  std::string wide = "stroke lcd";
  // One point more than kMaxStrokePoints on a single stroke line.
  for (std::size_t i = 0; i <= SignerScript::kMaxStrokePoints; ++i) wide += " 1,1";
  EXPECT_EQ(ParseSignerScript(wide).error, "line 1: too many points in one stroke");

  // A line of spaces one character longer than kMaxLineLength is refused before any word is read.
  EXPECT_EQ(ParseSignerScript(std::string(SignerScript::kMaxLineLength + 1, ' ')).error,
            "line 1: line too long");
  // A shown word is cut and stripped of control characters.
  EXPECT_EQ(ParseSignerScript(std::string("x\x01") + std::string(100, 'y')).error,
            "line 1: unknown command \"x?" + std::string(38, 'y') + "...\"");
}

TEST(SignerScript, TimelineCarriesDelays) {
  const SignerScript s =
      ParseSignerScript("wait 200\nstroke lcd 1,1 2,2 3,3\ntap lcd 5,5 40\nwait 7\ndisconnect");
  ASSERT_TRUE(s.Ok());
  const auto t = ScriptTimeline(s.steps);
  using K = ScriptAction::Kind;
  // A wait adds nothing itself; it becomes the delay of the next action, and every delay is waited
  // before its action. Trace: the 200 ms wait precedes the stroke's pen-down; its two moves come
  // 10 ms apart and the pen-up follows at 0. The tap gives a pen-down at 0 and a pen-up after its
  // 40 ms hold. The wait of 7 then lands on the disconnect.
  const std::vector<std::pair<K, std::int32_t>> expected = {
      {K::kPenDown, 200}, {K::kPenMove, 10}, {K::kPenMove, 10},  {K::kPenUp, 0},
      {K::kPenDown, 0},   {K::kPenUp, 40},   {K::kDisconnect, 7}};
  ASSERT_EQ(t.size(), expected.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].kind, expected[i].first) << i;
    EXPECT_EQ(t[i].delay_ms, expected[i].second) << i;
  }
  // A stroke's pen-up is placed at its last point.
  EXPECT_EQ(t[3].at, (ScriptPoint{3, 3}));
}

TEST(SignerScript, WindowCommandsTakeTheirPlaceInTheTimeline) {
  // Trace: the 50 ms wait goes to the click, the tap fills t[1] and t[2], the click of Next
  // follows at 0, and the 5 ms wait lands on the close.
  const SignerScript s =
      ParseSignerScript("wait 50\nclick Accept\ntap lcd 1,1 20\nclick Next\nwait 5\nclose");
  ASSERT_TRUE(s.Ok());
  const auto t = ScriptTimeline(s.steps);
  using K = ScriptAction::Kind;
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].kind, K::kClick);
  EXPECT_EQ(t[0].delay_ms, 50);
  EXPECT_EQ(t[0].button, "Accept");
  EXPECT_EQ(t[2].kind, K::kPenUp);
  EXPECT_EQ(t[3].kind, K::kClick);
  EXPECT_EQ(t[3].delay_ms, 0);
  EXPECT_EQ(t[3].button, "Next");
  EXPECT_EQ(t[4].kind, K::kClose);
  EXPECT_EQ(t[4].delay_ms, 5);
}

// The player hands window commands to the newest window hook of the pad; a
// hook taken out (its window went) gets none.
TEST(SignerScript, ThePlayerActsOnTheNewestWindowOfThePad) {
  // Hook b is newer, so it gets every action even though it returns false; a false result is not
  // passed on to the older hook a. The result of ActOnWindow is the hook's own return, and it is
  // false once no hook is left.
  VirtualPadDevice device(BuiltInPad());
  std::vector<std::string> first, second;
  auto hook = [](std::vector<std::string>& into, bool takes) {
    return [&into, takes](const WindowAction& a) {
      into.push_back(a.kind == WindowAction::Kind::kClose ? "close" : "click " + a.button);
      return takes;
    };
  };
  // AddWindowHook returns the id later given to RemoveWindowHook.
  const int a = device.AddWindowHook(hook(first, true));
  const int b = device.AddWindowHook(hook(second, false));
  const SignerScript s = ParseSignerScript("click Accept\nclick Close\nclose");
  SignerScriptPlayer player(device, ScriptTimeline(s.steps));
  player.RunAllNow();
  EXPECT_EQ(second, (std::vector<std::string>{"click Accept", "click Close", "close"}));
  EXPECT_TRUE(first.empty());
  device.RemoveWindowHook(b);
  EXPECT_TRUE(device.ActOnWindow(WindowAction{WindowAction::Kind::kClick, "Next"}));
  EXPECT_EQ(first, std::vector<std::string>{"click Next"});
  device.RemoveWindowHook(a);
  EXPECT_FALSE(device.ActOnWindow(WindowAction{WindowAction::Kind::kClose, ""}));
}

TEST(SignerScript, AHookMayTakeItselfOutWhileItRuns) {
  VirtualPadDevice device(BuiltInPad());
  int id = 0;
  int calls = 0;
  // The lambda captures id by reference, so it removes the id assigned on this line. The first
  // call returns true. The second ActOnWindow finds no hook left, returns false and leaves calls
  // at 1.
  id = device.AddWindowHook([&](const WindowAction&) {
    device.RemoveWindowHook(id);
    return ++calls > 0;
  });
  EXPECT_TRUE(device.ActOnWindow(WindowAction{}));
  EXPECT_FALSE(device.ActOnWindow(WindowAction{}));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace plumeta::pad
