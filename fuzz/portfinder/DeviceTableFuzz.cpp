// Reads device tables; every table read without error is written back in the
// table format and must read again to the same devices.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "d2xx/DeviceTable.h"

namespace {

using namespace plumeta::d2xx;

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Lowercase hex digits with no prefix: 1027 gives "403".
std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// Emits the table format: the library line, one fail line per function in enum order, then one
// device line per entry, with every field written so that the second read can be compared in full.
std::string Write(const DeviceTable& table) {
  std::string text = "library " + std::to_string(table.libraryVersion) + "\n";
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    text += "fail " + std::string(FunctionName(static_cast<Function>(f))) + " " +
            std::to_string(table.failures[f]) + "\n";
  }
  for (const DeviceEntry& d : table.devices) {
    // vid is written without a prefix, while pid gets "0x" before its digits.
    text += "device flags=" + std::to_string(d.flags) + " type=" + std::to_string(d.type) +
            " loc=" + std::to_string(d.location) + " vid=" + Hex(d.vendorId) + " pid=0x" +
            Hex(d.productId) + " port=" + std::to_string(d.port) + " serial=" + Quoted(d.serial) +
            " desc=" + Quoted(d.description) + " manf=" + Quoted(d.manufacturer) +
            " mid=" + Quoted(d.manufacturerId) + " driver=" + std::to_string(d.driverVersion) +
            " open=" + std::to_string(d.openStatus) + "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedTable parsed = ParseDeviceTable(text);
  // A rejected table must name a line from 1 up and keep no devices.
  if (parsed.error) {
    if (parsed.error->line == 0 || !parsed.table.devices.empty()) std::abort();
    return 0;
  }
  // Writes the table and reads it again. The second read must succeed with the same device count,
  // library version and failure counts.
  ParsedTable again = ParseDeviceTable(Write(parsed.table));
  if (again.error || again.table.devices.size() != parsed.table.devices.size()) std::abort();
  if (again.table.libraryVersion != parsed.table.libraryVersion ||
      again.table.failures != parsed.table.failures) {
    std::abort();
  }
  // Devices are compared in order, field by field, across every field the writer emits.
  for (std::size_t i = 0; i < parsed.table.devices.size(); ++i) {
    const DeviceEntry& a = parsed.table.devices[i];
    const DeviceEntry& b = again.table.devices[i];
    if (a.flags != b.flags || a.type != b.type || a.location != b.location ||
        a.vendorId != b.vendorId || a.productId != b.productId || a.port != b.port ||
        a.serial != b.serial || a.description != b.description ||
        a.manufacturer != b.manufacturer || a.manufacturerId != b.manufacturerId ||
        a.driverVersion != b.driverVersion || a.openStatus != b.openStatus) {
      std::abort();
    }
  }
  return 0;
}
