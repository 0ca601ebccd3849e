#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plumeta {

// The program's text: UTF-16 code units, as the automation run-time keeps it.
using String = std::u16string;
using StringView = std::u16string_view;

// Returns the UTF-8 form of a text; unpaired surrogates become U+FFFD.
std::string ToUtf8(StringView text);

// Returns the UTF-16 form of UTF-8 bytes; malformed sequences become U+FFFD.
String FromUtf8(std::string_view utf8);

// Returns a text holding only code units below 128, widened one to one.
String FromAscii(std::string_view ascii);

// Returns the decimal text of a number ("42", "-1").
String DecimalText(std::int64_t value);

// Returns whether two texts are equal when ASCII letters are compared without case.
bool EqualsIgnoreCase(StringView a, StringView b);

// Returns whether a file name matches a pattern of "*" (any run) and "?" (one
// character), comparing ASCII letters without case.
bool MatchesWildcard(StringView name, StringView pattern);

// Returns the text with ASCII letters turned to upper case.
String ToUpperAscii(StringView text);

// Returns the text with every occurrence of `what`, from left to right and
// without overlaps, replaced by `with`; an empty `what` leaves the text as it is.
String ReplaceAll(StringView text, StringView what, StringView with);

}  // namespace plumeta
