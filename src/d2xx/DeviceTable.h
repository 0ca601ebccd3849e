#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeta::d2xx {

// The text file that describes a machine's devices:
//
//   # comment lines and blank lines are ignored
//   library 0x030216            # the library version (default 0x030216)
//   fail FT_EE_Read 4           # every call of that function returns status 4
//   device flags=2 type=5 vid=0403 pid=6001 port=7 serial=TAVEXBSB desc="Tavex Pad"
//
// One `device` line per device, in list order. A `#` that begins a word outside
// quotes starts a comment. Keys of a device line come in any order; a key given
// twice keeps its last value; a missing key is 0 or empty. A value with blanks
// is quoted ("..."), and inside quotes \" and \\ stand for " and \. Numbers are
// decimal or, with 0x, hexadecimal; vid and pid are always hexadecimal (0x may
// stand before them).
//
// Keys: flags, type, loc, vid, pid (16 bits), port (signed; -1 for no COM port),
// serial, desc, manf, mid (the EEPROM manufacturer id), driver (the driver
// version) and open (the status FT_Open gives for the device).

// One device of the table.
struct DeviceEntry {
  std::uint32_t flags = 0;
  std::uint32_t type = 0;
  std::uint32_t location = 0;
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::int32_t port = 0;
  std::string serial;
  std::string description;
  std::string manufacturer;
  std::string manufacturerId;
  std::uint32_t driverVersion = 0;
  std::uint32_t openStatus = 0;
};

// The functions whose calls a `fail` line can make fail.
enum class Function {
  kGetLibraryVersion,
  kCreateDeviceInfoList,
  kGetDeviceInfoList,
  kOpen,
  kGetComPortNumber,
  kEeRead,
  kGetDriverVersion,
  kClose,
};
inline constexpr std::size_t kFunctionCount = 8;

// Returns the function's exported name ("FT_Open", ...).
std::string_view FunctionName(Function function);

struct DeviceTable {
  static constexpr std::uint32_t kDefaultLibraryVersion = 0x030216;

  std::uint32_t libraryVersion = kDefaultLibraryVersion;
  // The status every call of a function returns; 0 for a function that works.
  std::array<std::uint32_t, kFunctionCount> failures{};
  std::vector<DeviceEntry> devices;

  std::uint32_t FailureOf(Function function) const {
    return failures[static_cast<std::size_t>(function)];
  }
};

// A line that could not be read: its 1-based number and what is wrong with it.
struct TableError {
  std::size_t line = 0;
  std::string message;
};

struct ParsedTable {
  DeviceTable table;
  std::optional<TableError> error;  // set when a line is malformed; the table is then empty
};

// Reads a device table from its text. Never reads beyond `text`.
ParsedTable ParseDeviceTable(std::string_view text);

}  // namespace plumeta::d2xx
