#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plumeta::pad {

// The scripted signer: a line-based text that the virtual pad plays after its
// tablet opens, where no person signs. One command per line; blank lines and
// lines starting with "#" are skipped; words are separated by blanks or tabs:
//
//   wait <ms>                          pause (0 to 600000 ms)
//   stroke lcd|tablet <x,y> <x,y> ...  pen down at the first point, through the
//                                      others (10 ms apart), up at the last
//   tap lcd|tablet <x,y> [<hold ms>]   pen down and up at one point (held 100 ms by default)
//   disconnect                         the pad leaves the computer
//   connect                            the pad comes back
//   click <button>                     presses a button of the capture window:
//                                      Accept, Clear, Next, Previous, Close or Fingerprint
//   close                              closes the capture window as the window manager does
//   snapshot pad|window <file>         saves a PNG picture of the pad's LCD (as its
//                                      window shows it) or of the capture window
//
// "lcd" points are LCD pixels, "tablet" points logical tablet units.

// Where a point lies.
enum class ScriptSpace { kLcd, kTablet };

struct ScriptPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScriptPoint&, const ScriptPoint&) = default;
};

// One command of a script.
struct ScriptStep {
  enum class Kind { kWait, kStroke, kTap, kDisconnect, kConnect, kClick, kClose, kSnapshot };
  Kind kind = Kind::kWait;
  std::int32_t ms = 0;  // wait: its length; tap: how long the pen stays down
  ScriptSpace space = ScriptSpace::kLcd;
  std::vector<ScriptPoint> points;
  std::string button;  // click: the button's name; snapshot: "pad" or "window"
  std::string file;    // snapshot: the picture's file
};

// One thing that happens to the pad or its window, `delay_ms` after the one before.
struct ScriptAction {
  enum class Kind { kPenDown, kPenMove, kPenUp, kDisconnect, kConnect, kClick, kClose, kSnapshot };
  Kind kind = Kind::kPenDown;
  std::int32_t delay_ms = 0;
  ScriptSpace space = ScriptSpace::kLcd;
  ScriptPoint at;
  std::string button;  // click: the button's name; snapshot: "pad" or "window"
  std::string file;    // snapshot: the picture's file
};

// The capture window's buttons a script may click, by the names a signer reads.
inline constexpr std::string_view kScriptButtons[] = {"Accept",   "Clear", "Next",
                                                      "Previous", "Close", "Fingerprint"};

// A parsed script, or the first error found ("line 3: ..."); an error leaves no steps.
struct SignerScript {
  std::vector<ScriptStep> steps;
  std::string error;
  bool Ok() const { return error.empty(); }

  // Limits that keep any input small: lines, steps, points of one stroke, all points.
  static constexpr std::size_t kMaxLineLength = 65536;
  static constexpr std::size_t kMaxSteps = 10000;
  static constexpr std::size_t kMaxStrokePoints = 4096;
  static constexpr std::size_t kMaxTotalPoints = 100000;
  static constexpr std::int32_t kMaxWaitMs = 600000;
  static constexpr std::int32_t kStrokePointMs = 10;
  static constexpr std::int32_t kDefaultTapMs = 100;
};

// Parses a script text. Never throws; a fault in the text gives an error naming its line.
SignerScript ParseSignerScript(std::string_view text);

// Returns the pad actions of the steps in the order they happen, with their delays.
std::vector<ScriptAction> ScriptTimeline(const std::vector<ScriptStep>& steps);

}  // namespace plumeta::pad
