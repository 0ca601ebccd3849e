#pragma once

// The program's error convention.
//
// Every procedure that can fail is a sequence of numbered statements (as a rule
// 10, 20, 30, ...) with one error handler. When a statement fails, the handler
// builds one text
//
//   "ERROR #<number> <source>:<procedure>:<statement><separator><description>"
//
// reports it through the procedure's sink (the logging warning box `ErrBox`, or
// a plain OK box that is not logged) and goes on with the statement after the
// failing one: report it and continue as far as you can. When the failing
// statement is the test of a condition, the steps that the condition guards run
// as if it held. A function that failed returns what its result holds when it
// ends.
//
// A few procedures end instead of going on: `Initialize` and `DetectDevice` stop
// at the first failure and return; the pen handlers report, raise an event and
// end; the device class's event handlers end without a report on error 91 once
// the process is terminating. These are policies of the same runner.
//
// Where each module's reports go, and with which separator, is stated once in
// ErrorRoutes.h; a procedure's runner is made from that routing (Begin in
// support/ErrorSinks.h), never from a source name and separator passed by hand.
//
// In C++ a statement is a callable passed to Step(); a failure is an
// AutomationError thrown by it (or a standard exception, mapped to the nearest
// run-time error).

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace plumeta {

// The text between the statement number and the description.
enum class Separator { kNone, kOneBlank, kTwoBlanks };

// Where a procedure's error texts go.
class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  // Reports one error text.
  virtual void Report(const String& text) = 0;
};

// Returns the error text of the convention.
String ErrorText(std::int32_t number, StringView description, StringView source, StringView procedure,
                 std::int32_t statement, Separator separator);

// Runs the numbered statements of one procedure under the error convention.
class Procedure {
 public:
  Procedure(StringView source, StringView procedure, ErrorSink& sink, Separator separator);

  // After the first failure is reported, every further step is skipped
  // (Initialize, DetectDevice).
  Procedure& StopAtFirstFailure();

  // After a failure is reported, `raise` runs and every further step is skipped
  // (the pen handlers raise their error event).
  Procedure& RaiseAndEndOnFailure(std::function<void()> raise);

  // While `terminating` is true, error 91 ends the procedure without a report.
  Procedure& QuietOn91While(const bool& terminating);

  // Lets the caller add to the text of each report (for example the folder
  // being created); the function gets the text and the error and may change the text.
  Procedure& DecorateText(std::function<void(String& text, const AutomationError& error)> decorate);

  // Runs one statement. A failure is reported; returns whether the statement
  // completed. Does nothing and returns false once the procedure has ended.
  template <class F>
  bool Step(std::int32_t statement, F&& body) {
    if (ended_) return false;
    try {
      std::forward<F>(body)();
      return true;
    } catch (const AutomationError& e) {
      Fail(statement, e);
    } catch (...) {
      Fail(statement, Translate());
    }
    return false;
  }

  // Evaluates the condition of a conditional step or loop. A failure is
  // reported and reads as true, so the guarded steps run; once the procedure
  // has ended, reads as false.
  template <class F>
  bool Test(std::int32_t statement, F&& condition) {
    if (ended_) return false;
    try {
      return static_cast<bool>(std::forward<F>(condition)());
    } catch (const AutomationError& e) {
      Fail(statement, e);
    } catch (...) {
      Fail(statement, Translate());
    }
    return !ended_;
  }

  // Returns whether any statement failed.
  bool Failed() const { return last_error_.has_value(); }

  // Returns whether the procedure has ended early by its policy.
  bool Ended() const { return ended_; }

  // Returns the last failure, if any.
  const std::optional<AutomationError>& LastError() const { return last_error_; }

 private:
  void Fail(std::int32_t statement, const AutomationError& error);
  static AutomationError Translate();

  String source_;
  String procedure_;
  ErrorSink& sink_;
  Separator separator_;
  bool stop_at_first_failure_ = false;
  std::function<void()> raise_on_failure_;
  const bool* terminating_ = nullptr;
  std::function<void(String&, const AutomationError&)> decorate_;
  std::optional<AutomationError> last_error_;
  bool ended_ = false;
};

}  // namespace plumeta
