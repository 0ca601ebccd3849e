/*
 * Parses a line-based script of pen and control commands into steps, then expands those steps into
 * a flat list of timed actions. ParseSignerScript splits each line into words and checks every
 * command against fixed limits. It stops at the first bad line, returning no steps and an error
 * that names the line. ScriptTimeline takes the steps of a successful parse and adds up waits into
 * the delay of the next action. It also spaces stroke points by a fixed interval and turns each
 * tap into a pen-down and pen-up pair.
 */
#include "pad/SignerScript.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

namespace plumeta::pad {
namespace {

// Spaces, tabs and carriage returns separate words, so CRLF endings and runs of blanks leave no
// empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A leading plus is allowed, and the whole text must be a number in low..high. For example, "+12"
// in 0..600000 gives 12, while "12ms", "" and "+" give nothing.
std::optional<std::int32_t> Integer(std::string_view text, std::int32_t low, std::int32_t high) {
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Splits at the first comma, and both halves must fit 16-bit signed. For example, "10,-3" gives
// {10, -3}, while "10,3,4" fails because "3,4" is not a whole number.
std::optional<ScriptPoint> Point(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = Integer(text.substr(0, comma), -32768, 32767);
  const auto y = Integer(text.substr(comma + 1), -32768, 32767);
  if (!x || !y) return std::nullopt;
  return ScriptPoint{*x, *y};
}

std::optional<ScriptSpace> Space(std::string_view word) {
  if (word == "lcd") return ScriptSpace::kLcd;
  if (word == "tablet") return ScriptSpace::kTablet;
  return std::nullopt;
}

// Shows at most 40 characters, with bytes outside printable ASCII as '?' and "..." when cut, so a
// bad word stays one short readable piece of the message.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (char c : word.substr(0, kShown)) out.push_back((c >= 0x20 && c < 0x7F) ? c : '?');
  if (word.size() > kShown) out += "...";
  return out + "\"";
}

}  // namespace

SignerScript ParseSignerScript(std::string_view text) {
  SignerScript script;
  std::size_t total_points = 0;
  std::size_t line_number = 0;
  // Clears the steps parsed so far, so a caller never sees part of a script next to an error.
  // line_number is captured by reference and names the current line.
  auto fail = [&](const std::string& message) {
    script.steps.clear();
    script.error = "line " + std::to_string(line_number) + ": " + message;
    return script;
  };
  std::size_t pos = 0;
  // The last line needs no trailing newline; the break once end reaches the text's size stops
  // after it. An empty text makes one empty line and no steps.
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (line.size() > SignerScript::kMaxLineLength) return fail("line too long");
    const auto words = Words(line);
    // Blank lines and lines whose first word starts with '#' are skipped but still counted, so
    // error line numbers match the text.
    if (words.empty() || words[0][0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    if (script.steps.size() >= SignerScript::kMaxSteps) return fail("too many commands");
    ScriptStep step;
    const std::string_view command = words[0];
    if (command == "wait") {
      if (words.size() != 2) return fail("wait takes one number of milliseconds");
      const auto ms = Integer(words[1], 0, SignerScript::kMaxWaitMs);
      if (!ms) return fail("wait needs 0 to 600000 milliseconds, not " + Quoted(words[1]));
      step.kind = ScriptStep::Kind::kWait;
      step.ms = *ms;
    } else if (command == "stroke" || command == "tap") {
      const bool tap = command == "tap";
      if (words.size() < 3) return fail(std::string(command) + " needs lcd or tablet and a point");
      const auto space = Space(words[1]);
      if (!space) return fail("expected lcd or tablet, not " + Quoted(words[1]));
      step.space = *space;
      if (tap) {
        if (words.size() > 4) return fail("tap takes one point and an optional hold time");
        const auto p = Point(words[2]);
        if (!p) return fail("expected a point x,y, not " + Quoted(words[2]));
        step.kind = ScriptStep::Kind::kTap;
        step.points.push_back(*p);
        step.ms = SignerScript::kDefaultTapMs;
        if (words.size() == 4) {
          const auto hold = Integer(words[3], 0, SignerScript::kMaxWaitMs);
          if (!hold) return fail("tap hold needs 0 to 600000 milliseconds, not " + Quoted(words[3]));
          step.ms = *hold;
        }
      } else {
        // The check above guarantees at least one point; here only the upper limit on points per
        // stroke is checked.
        if (words.size() - 2 > SignerScript::kMaxStrokePoints) return fail("too many points in one stroke");
        step.kind = ScriptStep::Kind::kStroke;
        for (std::size_t i = 2; i < words.size(); ++i) {
          const auto p = Point(words[i]);
          if (!p) return fail("expected a point x,y, not " + Quoted(words[i]));
          step.points.push_back(*p);
        }
      }
      // The running total covers taps and strokes, so the step that crosses kMaxTotalPoints fails
      // the whole parse.
      total_points += step.points.size();
      if (total_points > SignerScript::kMaxTotalPoints) return fail("too many points in the script");
    } else if (command == "disconnect" || command == "connect" || command == "close") {
      if (words.size() != 1) return fail(std::string(command) + " takes no arguments");
      step.kind = command == "connect"      ? ScriptStep::Kind::kConnect
                  : command == "disconnect" ? ScriptStep::Kind::kDisconnect
                                            : ScriptStep::Kind::kClose;
    } else if (command == "click") {
      const bool known = words.size() == 2 && std::find(std::begin(kScriptButtons), std::end(kScriptButtons),
                                                        words[1]) != std::end(kScriptButtons);
      if (!known) {
        return fail("click needs one of Accept, Clear, Next, Previous, Close, Fingerprint" +
                    (words.size() >= 2 ? ", not " + Quoted(words[1]) : std::string()));
      }
      step.kind = ScriptStep::Kind::kClick;
      step.button = std::string(words[1]);
    } else if (command == "snapshot") {
      if (words.size() != 3 || (words[1] != "pad" && words[1] != "window"))
        return fail("snapshot needs pad or window and a file name");
      step.kind = ScriptStep::Kind::kSnapshot;
      // For a snapshot, the button field carries the target word, pad or window.
      step.button = std::string(words[1]);
      step.file = std::string(words[2]);
    } else {
      return fail("unknown command " + Quoted(command));
    }
    script.steps.push_back(std::move(step));
    if (end == text.size()) break;
  }
  return script;
}

std::vector<ScriptAction> ScriptTimeline(const std::vector<ScriptStep>& steps) {
  std::vector<ScriptAction> out;
  std::int32_t pending = 0;  // the delay the next action waits for
  auto add = [&](ScriptAction::Kind kind, ScriptSpace space, ScriptPoint at, const std::string& button = {},
                 const std::string& file = {}) {
    out.push_back(ScriptAction{kind, pending, space, at, button, file});
    pending = 0;
  };
  for (const auto& step : steps) {
    switch (step.kind) {
      case ScriptStep::Kind::kWait:
        // Back-to-back waits add up into the next action's delay, capped at kMaxWaitMs.
        pending = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{pending} + step.ms, SignerScript::kMaxWaitMs));
        break;
      case ScriptStep::Kind::kStroke:
        for (std::size_t i = 0; i < step.points.size(); ++i) {
          // The first point keeps whatever wait came before the stroke; later points wait
          // kStrokePointMs. For example, "wait 50" then three points gives down 50, move, move,
          // then an up with delay 0.
          if (i > 0) pending = SignerScript::kStrokePointMs;
          add(i == 0 ? ScriptAction::Kind::kPenDown : ScriptAction::Kind::kPenMove, step.space,
              step.points[i]);
        }
        if (!step.points.empty()) add(ScriptAction::Kind::kPenUp, step.space, step.points.back());
        break;
      case ScriptStep::Kind::kTap:
        add(ScriptAction::Kind::kPenDown, step.space, step.points.front());
        // The hold time becomes the delay of the pen-up, at the same point as the pen-down.
        pending = step.ms;
        add(ScriptAction::Kind::kPenUp, step.space, step.points.front());
        break;
      case ScriptStep::Kind::kDisconnect:
        // Actions without a position carry kLcd and a value-initialised point.
        add(ScriptAction::Kind::kDisconnect, ScriptSpace::kLcd, {});
        break;
      case ScriptStep::Kind::kConnect:
        add(ScriptAction::Kind::kConnect, ScriptSpace::kLcd, {});
        break;
      case ScriptStep::Kind::kClick:
        add(ScriptAction::Kind::kClick, ScriptSpace::kLcd, {}, step.button);
        break;
      case ScriptStep::Kind::kClose:
        add(ScriptAction::Kind::kClose, ScriptSpace::kLcd, {});
        break;
      case ScriptStep::Kind::kSnapshot:
        add(ScriptAction::Kind::kSnapshot, ScriptSpace::kLcd, {}, step.button, step.file);
        break;
    }
  }
  // A wait at the very end adds to pending but produces no action.
  return out;
}

}  // namespace plumeta::pad
