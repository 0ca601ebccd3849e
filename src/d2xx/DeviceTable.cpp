/*
 * Parses the device table text one line at a time. SplitWords breaks a line into bare words and
 * key=value words. ReadLine uses the first word to set the library version, record a function's
 * failure status or append a device. The Read helpers turn values into numbers within their
 * bounds. ParseDeviceTable stops at the first malformed line, empties the table and reports that
 * line's 1-based number with the reason.
 */
#include "d2xx/DeviceTable.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace plumeta::d2xx {
namespace {

// Kept in Function's order: FunctionName indexes it by the enum value, and the matching position
// of a fail line's name picks the slot in failures.
constexpr std::array<std::string_view, kFunctionCount> kFunctionNames = {
    "FT_GetLibraryVersion", "FT_CreateDeviceInfoList",
    "FT_GetDeviceInfoList", "FT_Open",
    "FT_GetComPortNumber",  "FT_EE_Read",
    "FT_GetDriverVersion",  "FT_Close",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One word of a line: a bare word, or key=value.
struct Word {
  std::string key;
  bool hasValue = false;
  std::string value;
};

// Splits a line into words; a `#` that begins a word ends the line. Returns an
// error text for a malformed line.
std::optional<std::string> SplitWords(std::string_view line, std::vector<Word>& words) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    // Only a '#' that starts a word ends the line; inside a word it is kept, so a#b is one word.
    if (i == n || line[i] == '#') return std::nullopt;
    Word word;
    while (i < n && !IsBlank(line[i]) && line[i] != '=') {
      if (line[i] == '"') return "a quote outside a value";
      word.key += line[i++];
    }
    // key= with nothing after it gives an empty value, which serial or desc accept and every
    // numeric key rejects as a bad number.
    if (i < n && line[i] == '=') {
      ++i;
      word.hasValue = true;
      if (word.key.empty()) return "a value without a key";
      if (i < n && line[i] == '"') {
        ++i;
        bool closed = false;
        while (i < n) {
          char c = line[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) c = line[i++];
          word.value += c;
        }
        if (!closed) return "a quoted value without its closing quote";
        // For example desc="a"b fails here.
        if (i < n && !IsBlank(line[i])) return "text right after a closing quote";
      } else {
        while (i < n && !IsBlank(line[i])) {
          if (line[i] == '"') return "a quote inside an unquoted value";
          word.value += line[i++];
        }
      }
    }
    // Every word pushed has a non-empty key, since an empty key fails at the '=' check above.
    words.push_back(std::move(word));
  }
}

// Reads a whole word as an unsigned number: decimal, or hexadecimal after 0x
// (always hexadecimal when `hex` is set, 0x then optional).
std::optional<std::uint64_t> ReadUnsigned(std::string_view text, bool hex, std::uint64_t max) {
  int base = hex ? 16 : 10;
  // Needs more than two characters, so a bare 0x goes to from_chars, which stops at the x and
  // fails the whole-word check.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars takes no sign for an unsigned type, so -1 fails. vid=0403 reads as 0x403 (1027),
  // while vid=10000 exceeds 0xFFFF and fails.
  if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ReadU32(std::string_view text) {
  auto value = ReadUnsigned(text, false, std::numeric_limits<std::uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint16_t> ReadId(std::string_view text) {
  auto value = ReadUnsigned(text, true, 0xFFFF);
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<std::int32_t> ReadI32(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // The bound is one larger for a negative value, so -2147483648 fits. Negating through 64 bits
  // avoids overflow. -0x10 gives -16.
  auto value = ReadUnsigned(text, false, negative ? 0x80000000u : 0x7FFFFFFFu);
  if (!value) return std::nullopt;
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*value))
                  : static_cast<std::int32_t>(*value);
}

// Starts after the leading device word. Each valid value overwrites its field, so a repeated key
// keeps its last value and untouched fields keep their defaults.
std::optional<std::string> ReadDevice(const std::vector<Word>& words, DeviceEntry& device) {
  for (std::size_t w = 1; w < words.size(); ++w) {
    const Word& word = words[w];
    if (!word.hasValue) return "\"" + word.key + "\" is not key=value";
    const std::string& key = word.key;
    const std::string& value = word.value;
    bool ok = true;
    // Assigns only a value that parsed; a failure is reported after the key dispatch, with the
    // offending text.
    auto number = [&](auto parsed, auto& field) {
      if (parsed) {
        field = *parsed;
      } else {
        ok = false;
      }
    };
    if (key == "flags") {
      number(ReadU32(value), device.flags);
    } else if (key == "type") {
      number(ReadU32(value), device.type);
    } else if (key == "loc") {
      number(ReadU32(value), device.location);
    } else if (key == "vid") {
      number(ReadId(value), device.vendorId);
    } else if (key == "pid") {
      number(ReadId(value), device.productId);
    } else if (key == "port") {
      number(ReadI32(value), device.port);
    } else if (key == "driver") {
      number(ReadU32(value), device.driverVersion);
    } else if (key == "open") {
      number(ReadU32(value), device.openStatus);
    } else if (key == "serial") {
      device.serial = value;
    } else if (key == "desc") {
      device.description = value;
    } else if (key == "manf") {
      device.manufacturer = value;
    } else if (key == "mid") {
      device.manufacturerId = value;
    } else {
      return "unknown key \"" + key + "\"";
    }
    if (!ok) return "bad number \"" + value + "\" for " + key;
  }
  return std::nullopt;
}

std::optional<std::string> ReadLine(std::string_view line, DeviceTable& table) {
  std::vector<Word> words;
  if (auto error = SplitWords(line, words)) return error;
  if (words.empty()) return std::nullopt;
  const Word& first = words[0];
  if (first.hasValue) return "a line must begin with device, library or fail";
  if (first.key == "device") {
    DeviceEntry device;
    if (auto error = ReadDevice(words, device)) return error;
    table.devices.push_back(std::move(device));
    return std::nullopt;
  }
  if (first.key == "library") {
    // Exactly one bare word must follow, such as library 0x030216.
    if (words.size() != 2 || words[1].hasValue) return "library takes one number";
    auto version = ReadU32(words[1].key);
    if (!version) return "bad number \"" + words[1].key + "\" for library";
    table.libraryVersion = *version;
    return std::nullopt;
  }
  if (first.key == "fail") {
    if (words.size() != 3 || words[1].hasValue || words[2].hasValue) {
      return "fail takes a function name and a status";
    }
    // Names match case-sensitively. A later fail line for the same function replaces the earlier
    // status, and status 0 makes the function work again.
    for (std::size_t f = 0; f < kFunctionCount; ++f) {
      if (kFunctionNames[f] == words[1].key) {
        auto status = ReadU32(words[2].key);
        if (!status) return "bad status \"" + words[2].key + "\"";
        table.failures[f] = *status;
        return std::nullopt;
      }
    }
    return "unknown function \"" + words[1].key + "\"";
  }
  return "unknown line kind \"" + first.key + "\"";
}

}  // namespace

std::string_view FunctionName(Function function) {
  return kFunctionNames[static_cast<std::size_t>(function)];
}

// Splits on '\n' only, so a final line without a newline is still read and a trailing newline adds
// no empty line. A '\r' reads as a blank, so CRLF text parses alike. On an error the partly filled
// table is replaced by an empty one.
ParsedTable ParseDeviceTable(std::string_view text) {
  ParsedTable parsed;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (auto error = ReadLine(line, parsed.table)) {
      parsed.table = DeviceTable{};
      parsed.error = TableError{lineNumber, std::move(*error)};
      break;
    }
  }
  return parsed;
}

}  // namespace plumeta::d2xx
