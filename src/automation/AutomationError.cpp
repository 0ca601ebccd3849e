/*
 * Maps standard run-time error numbers to their descriptions and builds the exception that carries
 * a number, its description and a UTF-8 what() text.
 */
#include "automation/AutomationError.h"

#include <array>
#include <utility>

namespace plumeta {

namespace {
struct Entry {
  std::int32_t number;
  const char16_t* description;
};

constexpr std::array<Entry, 18> kStandardErrors{{
    {err::kInvalidProcedureCall, u"Invalid procedure call or argument"},
    {err::kOverflow, u"Overflow"},
    {err::kOutOfMemory, u"Out of memory"},
    {err::kSubscriptOutOfRange, u"Subscript out of range"},
    {err::kDivisionByZero, u"Division by zero"},
    {err::kTypeMismatch, u"Type mismatch"},
    {err::kBadFileNameOrNumber, u"Bad file name or number"},
    {err::kFileNotFound, u"File not found"},
    {err::kDiskFull, u"Disk full"},
    {err::kInputPastEndOfFile, u"Input past end of file"},
    {err::kPermissionDenied, u"Permission denied"},
    {err::kPathFileAccessError, u"Path/File access error"},
    {err::kPathNotFound, u"Path not found"},
    {err::kObjectNotSet, u"Object variable or With block variable not set"},
    {err::kInvalidPropertyValue, u"Invalid property value"},
    {err::kCannotCreateObject, u"ActiveX component can't create object"},
    {err::kNoSuchMember, u"Object doesn't support this property or method"},
    {err::kObjectDefinedBase, u"Automation error"},
}};
}  // namespace

// A linear search over the 18 entries: for example, 13 gives "Type mismatch", while 1000 gives the
// generic text below.
String StandardDescription(std::int32_t number) {
  for (const auto& e : kStandardErrors) {
    if (e.number == number) return e.description;
  }
  return u"Application-defined or object-defined error";
}

AutomationError::AutomationError(std::int32_t number)
    : AutomationError(number, StandardDescription(number)) {}

// what_ is built once here, for example "error 13: Type mismatch", so what() returns a pointer
// that lasts as long as the exception, without allocating.
AutomationError::AutomationError(std::int32_t number, String description)
    : number_(number),
      description_(std::move(description)),
      what_("error " + std::to_string(number) + ": " + ToUtf8(description_)) {}

// Always throws, so callers such as switch defaults need no return after it.
void Raise(std::int32_t number) { throw AutomationError(number); }

}  // namespace plumeta
