#pragma once

#include <cstdint>

#include "portfinder/Console.h"
#include "portfinder/D2xx.h"
#include "portfinder/PortCriteria.h"

namespace plumeta::portfinder {

// The results of one scan.
struct ScanCounts {
  std::int32_t total = 0;
  std::int32_t matching = 0;
  std::int32_t inaccessible = 0;  // devices open elsewhere
  std::int32_t firstMatchPort = 0;
};

// Returns the display text of a device-type code, "UNKNOWN" above 16.
const char* DeviceTypeName(std::uint32_t type);

// Returns a version value as "%x.%x.%x" of bits 16-23, 8-15 and 0-7.
std::string VersionText(std::uint32_t version);

// Returns the device's driver version text, empty when the handle is null or
// the library fails. The text lives in a static buffer that the next call
// overwrites.
const char* DriverVersionText(D2xx& d2xx, D2XX_HANDLE handle);

// Lists the devices, counts them into `counts` and, unless silent, writes the
// report lines of each matching device. Returns 0, or the negated status of
// the first library failure (which ends the scan; the counts stay as they are).
std::int32_t ScanPorts(D2xx& d2xx, const PortCriteria& criteria, bool silent, Console& console,
                       ScanCounts& counts);

}  // namespace plumeta::portfinder
