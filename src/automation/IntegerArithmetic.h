#pragma once

// Whole-number arithmetic of the automation run-time: an operation on two Long
// (32-bit) or two Integer (16-bit) values gives a value of the same type, and
// a result outside that type's range fails with error 6 (overflow) instead of
// wrapping. Integer division (the `\` operator) truncates toward zero and fails
// with error 11 when the divisor is 0.

#include <cstdint>
#include <limits>

#include "automation/AutomationError.h"

namespace plumeta {

namespace detail {
template <class T>
T InRange(std::int64_t v) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) Raise(err::kOverflow);
  return static_cast<T>(v);
}
template <class T>
T Quotient(T a, T b) {
  if (b == 0) Raise(err::kDivisionByZero);
  return InRange<T>(std::int64_t{a} / std::int64_t{b});
}
}  // namespace detail

// Long arithmetic: a + b, a - b, a * b and a \ b.
inline std::int32_t LongAdd(std::int32_t a, std::int32_t b) {
  return detail::InRange<std::int32_t>(std::int64_t{a} + b);
}
inline std::int32_t LongSub(std::int32_t a, std::int32_t b) {
  return detail::InRange<std::int32_t>(std::int64_t{a} - b);
}
inline std::int32_t LongMul(std::int32_t a, std::int32_t b) {
  return detail::InRange<std::int32_t>(std::int64_t{a} * b);
}
inline std::int32_t LongDiv(std::int32_t a, std::int32_t b) { return detail::Quotient<std::int32_t>(a, b); }

// A Long given to an Integer: the same value, or error 6 (overflow) outside
// -32768 to 32767.
inline std::int16_t IntegerFromLong(std::int32_t value) { return detail::InRange<std::int16_t>(value); }

// Integer arithmetic: a + b, a - b, a * b and a \ b.
inline std::int16_t IntegerAdd(std::int16_t a, std::int16_t b) {
  return detail::InRange<std::int16_t>(std::int64_t{a} + b);
}
inline std::int16_t IntegerSub(std::int16_t a, std::int16_t b) {
  return detail::InRange<std::int16_t>(std::int64_t{a} - b);
}
inline std::int16_t IntegerMul(std::int16_t a, std::int16_t b) {
  return detail::InRange<std::int16_t>(std::int64_t{a} * b);
}
inline std::int16_t IntegerDiv(std::int16_t a, std::int16_t b) {
  return detail::Quotient<std::int16_t>(a, b);
}

}  // namespace plumeta
