/*
 * The convention's error text is built here, along with the runner's failure path. Step and Test
 * catch a failure, and Translate maps a non-automation exception to a run-time error. Fail records
 * the error, checks the quiet policy, decorates and reports the text, then applies the ending
 * policy.
 */
#include "automation/Procedure.h"

#include <new>
#include <stdexcept>

namespace plumeta {

String ErrorText(std::int32_t number, StringView description, StringView source, StringView procedure,
                 std::int32_t statement, Separator separator) {
  // Example: number 13, source u"Log", procedure u"Open", statement 20, kOneBlank and description
  // u"Type mismatch" give "ERROR #13 Log:Open:20 Type mismatch".
  String text = u"ERROR #";
  text += DecimalText(number);
  text += u' ';
  text += source;
  text += u':';
  text += procedure;
  text += u':';
  text += DecimalText(statement);
  switch (separator) {
    case Separator::kNone:
      break;
    case Separator::kOneBlank:
      text += u" ";
      break;
    case Separator::kTwoBlanks:
      text += u"  ";
      break;
  }
  text += description;
  return text;
}

Procedure::Procedure(StringView source, StringView procedure, ErrorSink& sink, Separator separator)
    : source_(source), procedure_(procedure), sink_(sink), separator_(separator) {}

Procedure& Procedure::StopAtFirstFailure() {
  stop_at_first_failure_ = true;
  return *this;
}

Procedure& Procedure::RaiseAndEndOnFailure(std::function<void()> raise) {
  raise_on_failure_ = std::move(raise);
  return *this;
}

Procedure& Procedure::QuietOn91While(const bool& terminating) {
  terminating_ = &terminating;
  return *this;
}

Procedure& Procedure::DecorateText(std::function<void(String&, const AutomationError&)> decorate) {
  decorate_ = std::move(decorate);
  return *this;
}

void Procedure::Fail(std::int32_t statement, const AutomationError& error) {
  last_error_ = error;
  // This runs before the report, so a quiet error 91 still shows in LastError and Failed but never
  // reaches the sink.
  if (terminating_ != nullptr && *terminating_ && error.Number() == err::kObjectNotSet) {
    ended_ = true;
    return;
  }
  String text = ErrorText(error.Number(), error.Description(), source_, procedure_, statement, separator_);
  if (decorate_) decorate_(text, error);
  sink_.Report(text);
  if (raise_on_failure_) {
    // ended_ is set before raise runs, so later steps are skipped even if raise throws out of
    // Step.
    ended_ = true;
    raise_on_failure_();
  } else if (stop_at_first_failure_) {
    ended_ = true;
  }
}

AutomationError Procedure::Translate() {
  try {
    // This rethrows the exception currently being handled, so it works only inside a catch block.
    // The derived standard types must be caught before std::exception.
    throw;
  } catch (const std::bad_alloc&) {
    return AutomationError(err::kOutOfMemory);
  } catch (const std::length_error&) {
    return AutomationError(err::kOutOfMemory);
  } catch (const std::out_of_range&) {
    return AutomationError(err::kSubscriptOutOfRange);
  } catch (const std::exception& e) {
    return AutomationError(err::kInvalidProcedureCall, FromUtf8(e.what()));
  } catch (...) {
    return AutomationError(err::kInvalidProcedureCall);
  }
}

}  // namespace plumeta
