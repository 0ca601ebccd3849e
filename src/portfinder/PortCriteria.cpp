/*
 * Turns the port finder's command line into lists of wanted manufacturers, descriptions, serial
 * numbers, vendor ids and product ids, and tests a device's text or id against such a list.
 * ParseCommandLine fills the lists in argument order, and the matchers treat an empty list as no
 * restriction.
 */
#include "portfinder/PortCriteria.h"

#include <cstring>

namespace plumeta::portfinder {
namespace {

constexpr const char* kUsageLines[] = {
    "Where -<option> is one of the following:\n",
    "\t-h : This help message\n",
    "\t-manf \"manufacturer\" : Search by Manufacturer name\n",
    "\t-pid <pid> : Search by Product ID\n",
    "\t-sn <sn> : Search by serial number\n",
    "\t-vid <vid> : Search by Vendor ID\n",
    "\t-desc \"Description\" : Search by description\n\n",
    "\t-s : Silent mode.  Returns status without screen output.\n",
    "This console application scans all the FTDI serial port devices and\n",
    "searches for ports with matching criteria specified via options on\n",
    "the command line such as Serial Number, VID, PID and Manufacturer.\n",
    "If exactly one match is found then it is returned as the exit status\n",
    "code.  If no matches or more than one match is found it returns 0.\n",
    "If an FTDI error is encountered then the error code is returned as\n",
    "the exit status code but as the negation of that error code (FTDI\n",
    "error #'s as defined by FTDI are all positive values) So to\n",
    "summarize the exit status code:\n\n",
    "  < 0 is negated FTDI error code\n",
    "  = 0 is No port found or more than one port found\n",
    "  > 0 is COM port number when matching ports is exactly one.\n",
};

// Gives -1 for any character that is not a hex digit, which ends the digit loop in ReadHexId.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A blank or any of tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void PrintUsage(Console& console, const char* programName) {
  console.Err(Format("%s V2.02\n\n", programName));
  console.Err(Format("Usage: %s [-<option>]...\n", programName));
  for (const char* line : kUsageLines) console.Err(line);
}

// Reads hex digits up to the first non-digit and keeps the low 16 bits: "0x0403" gives 0x0403,
// "12345" wraps to 0x2345, and "-1" gives 0xFFFF.
std::uint16_t ReadHexId(const char* text) {
  while (IsSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Skips the prefix only when a hex digit follows it, so "0xg" reads the lone 0 and yields 0.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0) text += 2;
  std::uint16_t value = 0;
  for (int digit; (digit = HexDigit(*text)) >= 0; ++text) {
    value = static_cast<std::uint16_t>(value * 16u + static_cast<unsigned>(digit));
  }
  return negative ? static_cast<std::uint16_t>(0u - value) : value;
}

// A count of 0 means the option was never given, so every device passes; otherwise the comparison
// is exact and case-sensitive.
bool MatchesAnyText(std::string_view deviceText, const char* const* list, std::int32_t count) {
  if (count == 0) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    if (deviceText == list[i]) return true;
  }
  return false;
}

bool MatchesAnyId(std::uint16_t id, const std::uint16_t* list, std::int32_t count) {
  if (count == 0) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    if (list[i] == id) return true;
  }
  return false;
}

// Stores pointers into argv rather than copies, so argv must outlive the returned criteria.
// Arguments that do not start with '-' are ignored unless an option consumes them as its value.
CommandLine ParseCommandLine(int argc, char** argv, Console& console) {
  CommandLine line;
  PortCriteria& c = line.criteria;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    if (arg == nullptr || arg[0] != '-') continue;
    // Lowercases the caller's argv in place so that "-VID" matches "-vid"; a value is consumed by
    // ++i before this loop reaches it, so values keep their case.
    for (char* p = arg; *p != '\0'; ++p) *p = LowerAscii(*p);

    // Help stops parsing at once, so options after -h are not read.
    if (std::strcmp(arg, "-h") == 0) {
      PrintUsage(console, argc > 0 && argv[0] != nullptr ? argv[0] : "");
      line.helpShown = true;
      return line;
    }
    if (std::strcmp(arg, "-s") == 0) {
      line.SilentMode = true;
      continue;
    }
    const char** texts = nullptr;
    std::uint16_t* ids = nullptr;
    std::int32_t* count = nullptr;
    if (std::strcmp(arg, "-manf") == 0) {
      texts = c.manufacturers.data();
      count = &c.manufacturerCount;
    } else if (std::strcmp(arg, "-desc") == 0) {
      texts = c.descriptions.data();
      count = &c.descriptionCount;
    } else if (std::strcmp(arg, "-sn") == 0) {
      texts = c.serialNumbers.data();
      count = &c.serialNumberCount;
    } else if (std::strcmp(arg, "-vid") == 0) {
      ids = c.vendorIds.data();
      count = &c.vendorIdCount;
    } else if (std::strcmp(arg, "-pid") == 0) {
      ids = c.productIds.data();
      count = &c.productIdCount;
    } else {
      continue;  // an unknown option
    }
    // A full list, or no argument left: the option takes no value.
    if (*count >= MaxCriteriaValues || i + 1 >= argc || argv[i + 1] == nullptr) continue;
    const char* value = argv[++i];
    if (texts != nullptr) {
      texts[(*count)++] = value;
    } else {
      ids[(*count)++] = ReadHexId(value);
    }
  }
  return line;
}

}  // namespace plumeta::portfinder
