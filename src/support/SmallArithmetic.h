#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "automation/ByteArray.h"
#include "automation/Variant.h"

namespace plumeta {

struct GlobalVars;

// Returns the larger of two values (signed comparison).
std::int32_t Max(std::int32_t a, std::int32_t b);

// Returns the smaller of two values (signed comparison).
std::int32_t Min(std::int32_t a, std::int32_t b);

// Returns the smaller of two doubles in single precision; `a` when they are unordered.
float MinD(double a, double b);

// Returns the upper bound of an array, -1 when it was never allocated or has
// no elements. A value that holds no array is reported in a plain box
// (GlobalVars:UBoundEx:10) and gives 0.
std::int32_t UBoundEx(GlobalVars& globals, const Variant& array);
std::int32_t UBoundEx(const ByteArray& array);
template <class T>
std::int32_t UBoundEx(const std::vector<T>& array) {
  return static_cast<std::int32_t>(array.size()) - 1;
}

// Returns the smallest multiple of m that is not below x. Division by zero
// and a step that leaves the 32-bit range are reported in a plain box
// (GlobalVars:MakeMultipleOf:10, no separator) and give nothing (read as 0).
// A negative x or m is rounded the same way, with division toward zero.
std::optional<std::int32_t> MakeMultipleOf(GlobalVars& globals, std::int32_t x, std::int16_t m);

}  // namespace plumeta
