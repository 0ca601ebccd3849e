/*
 * Small integer and float helpers, array upper bounds and a round-up to a multiple. The routines
 * that take GlobalVars do their work inside one Procedure step. An error raised there is reported,
 * and the routine returns its starting value.
 */
#include "support/SmallArithmetic.h"

#include <cmath>
#include <limits>

#include "automation/AutomationError.h"
#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

namespace {
std::int32_t Checked(std::int64_t v) {
  // Raises overflow for any value outside the 32-bit range, for example 2147483647 + 1.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    Raise(err::kOverflow);
  }
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

float MinD(double a, double b) {
  if (std::isunordered(a, b)) return static_cast<float>(a);
  return static_cast<float>(a < b ? a : b);
}

std::int32_t UBoundEx(const ByteArray& array) { return array.IsAllocated() ? array.UBound() : -1; }

std::int32_t UBoundEx(GlobalVars& globals, const Variant& array) {
  Procedure p = Begin(globals, modules::kGlobalVars, u"UBoundEx");
  std::int32_t result = 0;
  p.Step(10, [&] {
    const auto* bytes = std::get_if<ByteArray>(&array);
    // A value that holds no byte array raises type mismatch. The step reports it, and the result
    // stays 0.
    if (bytes == nullptr) Raise(err::kTypeMismatch);
    result = UBoundEx(*bytes);
  });
  return result;
}

std::optional<std::int32_t> MakeMultipleOf(GlobalVars& globals, std::int32_t x, std::int16_t m) {
  Procedure p = Begin(globals, modules::kGlobalVars, u"MakeMultipleOf");
  std::optional<std::int32_t> result;
  p.Step(10, [&] {
    if (m == 0) Raise(err::kDivisionByZero);
    const std::int32_t sum = Checked(static_cast<std::int64_t>(x) + m);
    const std::int32_t less_one = Checked(static_cast<std::int64_t>(sum) - 1);
    // Computes (x + m - 1) / m * m. With x = 10 and m = 4, 13 / 4 = 3, so the result is 12. With x
    // = -5 and m = 4, -2 / 4 = 0, so the result is 0.
    result = Checked(static_cast<std::int64_t>(less_one / m) * m);
  });
  return result;
}

}  // namespace plumeta
