#pragma once

#include <cstdint>
#include <exception>

#include "automation/Text.h"

namespace plumeta {

// The run-time error numbers that the program raises, tests or meets.
namespace err {
inline constexpr std::int32_t kInvalidProcedureCall = 5;
inline constexpr std::int32_t kOverflow = 6;
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kSubscriptOutOfRange = 9;
inline constexpr std::int32_t kDivisionByZero = 11;
inline constexpr std::int32_t kTypeMismatch = 13;
inline constexpr std::int32_t kBadFileNameOrNumber = 52;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kDiskFull = 61;
inline constexpr std::int32_t kInputPastEndOfFile = 62;
inline constexpr std::int32_t kPermissionDenied = 70;
inline constexpr std::int32_t kPathFileAccessError = 75;
inline constexpr std::int32_t kPathNotFound = 76;
inline constexpr std::int32_t kObjectNotSet = 91;
inline constexpr std::int32_t kInvalidPropertyValue = 380;
inline constexpr std::int32_t kCannotCreateObject = 429;
inline constexpr std::int32_t kNoSuchMember = 438;
// The base of object-defined error numbers (hexadecimal 80040000).
inline constexpr std::int32_t kObjectDefinedBase = -2147221504;
}  // namespace err

// Returns the run-time's description of a standard error number, or the
// description of an application- or object-defined error for any other number.
String StandardDescription(std::int32_t number);

// A failure of an automation operation: an error number and its description.
// Operations throw it; the error convention (Procedure) catches and reports it.
class AutomationError : public std::exception {
 public:
  // An error with the run-time's description of its number.
  explicit AutomationError(std::int32_t number);
  // An error with a description of its own.
  AutomationError(std::int32_t number, String description);

  std::int32_t Number() const { return number_; }
  const String& Description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  String description_;
  std::string what_;
};

// Throws the standard error of a number.
[[noreturn]] void Raise(std::int32_t number);

}  // namespace plumeta
