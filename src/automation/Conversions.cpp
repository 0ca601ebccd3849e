/*
 * Converts automation variants and texts to numbers and text the way the run-time does. NumberOf
 * turns each variant into a double, reading strings through the strict ParseWholeNumber. CInt and
 * CLng round that double half to even and raise 6 when it is out of range. Val reads the longest
 * leading number and never raises.
 */
#include "automation/Conversions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "automation/AutomationError.h"

namespace plumeta {

namespace {

// Only space, tab, CR and LF are trimmed; any other whitespace leaves the text no number.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Returns the number in a whole text, or nothing when the text holds no number.
bool ParseWholeNumber(StringView text, double& out) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  // A text that is empty or holds only blanks is no number, so CInt("") raises 13.
  if (b == e) return false;
  std::string ascii;
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] > 0x7F) return false;
    ascii.push_back(static_cast<char>(text[i]));
  }
  // The &H form needs at least one digit; "&H" alone falls through to the decimal grammar, which
  // rejects it.
  if (ascii.size() > 2 && ascii[0] == '&' && (ascii[1] == 'H' || ascii[1] == 'h')) {
    std::uint64_t v = 0;
    for (std::size_t i = 2; i < ascii.size(); ++i) {
      const char c = ascii[i];
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        return false;
      v = v * 16 + static_cast<std::uint64_t>(d);
      // Only the value counts toward overflow, so "&H000000001" is accepted. "&HFFFF" has four
      // digits and reads as the Integer -1, while "&H10000" has five and reads as the Long 65536.
      if (v > 0xFFFFFFFFull) return false;
    }
    // Up to four digits are an Integer, more a Long, as the run-time reads them.
    if (ascii.size() - 2 <= 4)
      out = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    else
      out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
  }
  // sign? digits* (. digits*)? ([eEdD] sign? digits+)?
  std::size_t i = 0;
  if (ascii[i] == '+' || ascii[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i]))) ++i, ++digits;
  if (i < ascii.size() && ascii[i] == '.') {
    ++i;
    while (i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i]))) ++i, ++digits;
  }
  // At least one digit is needed before or after the point, so "." and "-" are rejected while ".5"
  // and "5." are not.
  if (digits == 0) return false;
  if (i < ascii.size() && (ascii[i] == 'e' || ascii[i] == 'E' || ascii[i] == 'd' || ascii[i] == 'D')) {
    // strtod knows only e, so a D exponent is rewritten: "1.5D3" reads as 1500.
    ascii[i] = 'e';
    ++i;
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i]))) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != ascii.size()) return false;
  out = std::strtod(ascii.c_str(), nullptr);
  return true;
}

double NumberOf(const Variant& value) {
  // Index 0 reads as 0; indexes 1 to 6 are fetched as Integer, Long, Single, Double, Boolean and
  // String, and any other index is a type mismatch.
  switch (value.index()) {
    case 0:
      return 0.0;
    case 1:
      return std::get<std::int16_t>(value);
    case 2:
      return std::get<std::int32_t>(value);
    case 3:
      return std::get<float>(value);
    case 4:
      return std::get<double>(value);
    case 5:
      return std::get<bool>(value) ? -1.0 : 0.0;
    case 6: {
      const auto& text = std::get<String>(value);
      // The words True and False, in any case, read as -1 and 0 before any number parsing.
      if (EqualsIgnoreCase(text, u"True")) return -1.0;
      if (EqualsIgnoreCase(text, u"False")) return 0.0;
      return TextToNumber(text);
    }
    default:
      Raise(err::kTypeMismatch);
  }
}

}  // namespace

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd)
  // gives -2.
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int16_t CInt(const Variant& value) {
  const double r = RoundHalfEven(NumberOf(value));
  // The negated test also catches NaN, which raises 6 instead of being cast; 32767.5 rounds to
  // 32768 and overflows.
  if (!(r >= -32768.0 && r <= 32767.0)) Raise(err::kOverflow);
  return static_cast<std::int16_t>(r);
}

std::int32_t CLng(const Variant& value) {
  const double r = RoundHalfEven(NumberOf(value));
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(err::kOverflow);
  return static_cast<std::int32_t>(r);
}

float CSng(const Variant& value) {
  const double d = NumberOf(value);
  // Only finite values beyond float's range raise 6; infinities and NaN convert unchanged.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    Raise(err::kOverflow);
  }
  return static_cast<float>(d);
}

double CDbl(const Variant& value) { return NumberOf(value); }

bool CBool(const Variant& value) { return NumberOf(value) != 0.0; }

String BooleanText(bool value) { return value ? u"True" : u"False"; }

String SingleText(float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return FromAscii(buf);
}

String DoubleText(double value) {
  char buf[64];
  // Fifteen significant digits, so 0.1 prints as 0.1 rather than its full binary expansion.
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return FromAscii(buf);
}

String CStr(const Variant& value) {
  switch (value.index()) {
    case 0:
      return String();
    case 1:
      return DecimalText(std::get<std::int16_t>(value));
    case 2:
      return DecimalText(std::get<std::int32_t>(value));
    case 3:
      return SingleText(std::get<float>(value));
    case 4:
      return DoubleText(std::get<double>(value));
    case 5:
      return BooleanText(std::get<bool>(value));
    case 6:
      return std::get<String>(value);
    default:
      Raise(err::kTypeMismatch);
  }
}

double TextToNumber(StringView text) {
  double out = 0.0;
  if (!ParseWholeNumber(text, out)) Raise(err::kTypeMismatch);
  return out;
}

double Val(StringView text) {
  std::string ascii;
  for (char16_t c : text) {
    // Spaces, tabs and line feeds are dropped anywhere, so "1 2 3" reads as 123; carriage returns
    // are kept and end the number.
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    if (c > 0x7F) break;
    ascii.push_back(static_cast<char>(c));
  }
  std::size_t i = 0;
  if (ascii.size() >= 2 && ascii[0] == '&' && (ascii[1] == 'H' || ascii[1] == 'h')) {
    std::uint64_t v = 0;
    std::size_t n = 0;
    // At most eight hex digits are read and the rest ignored; "&HZ" gives 0, and four or fewer
    // digits read as an Integer, as in ParseWholeNumber.
    for (i = 2; i < ascii.size() && std::isxdigit(static_cast<unsigned char>(ascii[i])) && n < 8; ++i, ++n) {
      const char c = ascii[i];
      v = v * 16 + static_cast<std::uint64_t>(
                       std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (n == 0) return 0.0;
    return n <= 4 ? static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)))
                  : static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  }
  std::string num;
  if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) num.push_back(ascii[i++]);
  std::size_t digits = 0;
  while (i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i])))
    num.push_back(ascii[i++]), ++digits;
  if (i < ascii.size() && ascii[i] == '.') {
    num.push_back(ascii[i++]);
    while (i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i])))
      num.push_back(ascii[i++]), ++digits;
  }
  // No digits means 0 rather than an error, for example "abc" or "-".
  if (digits == 0) return 0.0;
  if (i < ascii.size() && (ascii[i] == 'e' || ascii[i] == 'E' || ascii[i] == 'd' || ascii[i] == 'D')) {
    std::string exp = "e";
    std::size_t j = i + 1;
    if (j < ascii.size() && (ascii[j] == '+' || ascii[j] == '-')) exp.push_back(ascii[j++]);
    std::size_t exp_digits = 0;
    while (j < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[j])))
      exp.push_back(ascii[j++]), ++exp_digits;
    // An exponent without digits is dropped, so "12e" reads as 12 while "12d2" reads as 1200.
    if (exp_digits > 0) num += exp;
  }
  return std::strtod(num.c_str(), nullptr);
}

}  // namespace plumeta
