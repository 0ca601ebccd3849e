#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "portfinder/Console.h"

namespace plumeta::portfinder {

inline constexpr std::int32_t MaxCriteriaValues = 8;

// What a device must match, filled from the command line. An empty list
// accepts every device; a non-empty list accepts a device when one of its
// values equals the device's value.
struct PortCriteria {
  // Texts point at the command-line arguments themselves.
  std::array<const char*, MaxCriteriaValues> manufacturers{};
  std::int32_t manufacturerCount = 0;
  std::array<const char*, MaxCriteriaValues> descriptions{};
  std::int32_t descriptionCount = 0;
  std::array<const char*, MaxCriteriaValues> serialNumbers{};
  std::int32_t serialNumberCount = 0;
  std::array<std::uint16_t, MaxCriteriaValues> vendorIds{};
  std::int32_t vendorIdCount = 0;
  std::array<std::uint16_t, MaxCriteriaValues> productIds{};
  std::int32_t productIdCount = 0;
};

// What the command line asks for.
struct CommandLine {
  PortCriteria criteria;
  bool SilentMode = false;
  bool helpShown = false;  // -h wrote the usage text: the program ends with 0 at once
};

// Reads the arguments from argv[1] on. An argument that begins with "-" is
// lower-cased in place and compared with the options; other arguments and
// unknown options are ignored. An option with a value takes the next argument
// whatever it holds; an option whose list is full, or that stands last, takes
// no value and adds nothing. "-h" writes the usage text and stops the reading.
CommandLine ParseCommandLine(int argc, char** argv, Console& console);

// Writes the usage text to standard error, with the invocation name.
void PrintUsage(Console& console, const char* programName);

// Reads an id as "%hx" does: blanks, a sign and "0x" may stand before the
// hexadecimal digits; gives the low 16 bits of the number, 0 when no digit follows.
std::uint16_t ReadHexId(const char* text);

// Returns whether count is 0 or one of the first count entries equals the text
// (whole text, case-sensitive).
bool MatchesAnyText(std::string_view deviceText, const char* const* list, std::int32_t count);

// Returns whether count is 0 or one of the first count entries equals the id.
bool MatchesAnyId(std::uint16_t id, const std::uint16_t* list, std::int32_t count);

}  // namespace plumeta::portfinder
