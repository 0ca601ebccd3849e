/*
 * Enumerates devices through the D2xx interface, opens each one not flagged as in use to read its
 * COM port, EEPROM texts and driver version, and tests it against the PortCriteria lists.
 * ScanPorts drives everything: it fills ScanCounts as it goes, calls the helpers here for display
 * text, and stops at the first library failure with a negated status. EeRead writes the EEPROM
 * strings into caller-owned EepromBuffers through pointers set before each read.
 */
#include "portfinder/ScanPorts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace plumeta::portfinder {
namespace {

// Indexed by the device's type code; any code past the last entry maps to "UNKNOWN" in
// DeviceTypeName.
constexpr std::array<const char*, 17> DeviceTypeNames = {
    "BM",       "AM",      "100AX",     "UNKNOWN", "2232C",     "232R", "2232H", "4232H",    "232H",
    "X_SERIES", "4222H_0", "4222H_1_2", "4222H_3", "4222_PROG", "900",  "930",   "UMFTPD3A",
};

// A status as the scan's result: its negation, always below 0. A status too
// large to negate in 32 bits gives the lowest 32-bit value, never a port.
std::int32_t Negated(D2XX_STATUS status) {
  // For example, status 4 gives -4; values of 0x80000000 and above would overflow the negation, so
  // they clamp.
  if (status >= 0x80000000u) return INT32_MIN;
  return -static_cast<std::int32_t>(status);
}

// The text of a fixed-size field up to its first zero byte, never beyond it.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  // Device-list fields need not end in a zero byte: a 16-byte field with no zero yields all 16
  // characters.
  const void* end = std::memchr(field, '\0', N);
  return std::string_view(field, end == nullptr ? N : static_cast<const char*>(end) - field);
}

// The caller's buffers of one EEPROM read.
struct EepromBuffers {
  char manufacturer[D2XX_EEPROM_MANUFACTURER_SIZE];
  char manufacturerId[D2XX_EEPROM_MANUFACTURER_ID_SIZE];
  char description[D2XX_EEPROM_DESCRIPTION_SIZE];
  char serialNumber[D2XX_EEPROM_SERIAL_NUMBER_SIZE];
};

}  // namespace

const char* DeviceTypeName(std::uint32_t type) {
  return type < DeviceTypeNames.size() ? DeviceTypeNames[type] : "UNKNOWN";
}

std::string VersionText(std::uint32_t version) {
  // Each byte prints in hex without leading zeros, so 0x00021204 gives "2.12.4".
  return Format("%x.%x.%x", static_cast<unsigned>((version >> 16) & 0xFF),
                static_cast<unsigned>((version >> 8) & 0xFF),
                static_cast<unsigned>(version & 0xFF));
}

const char* DriverVersionText(D2xx& d2xx, D2XX_HANDLE handle) {
  // One shared buffer, so the returned pointer is valid only until the next call; ScanPorts uses
  // it before moving to the next device.
  static char text[16];
  // Cleared first, so a null handle or a failed query yields an empty string rather than the
  // previous device's version.
  text[0] = '\0';
  std::uint32_t version = 0;
  if (handle != nullptr && d2xx.GetDriverVersion(handle, version) == D2XX_OK) {
    std::string formatted = VersionText(version);
    std::memcpy(text, formatted.c_str(), formatted.size() + 1);  // at most "ff.ff.ff"
  }
  return text;
}

std::int32_t ScanPorts(D2xx& d2xx, const PortCriteria& criteria, bool silent, Console& console,
                       ScanCounts& counts) {
  // Counts are reset up front, so after an early failure return the caller sees only what was
  // gathered so far.
  counts = ScanCounts{};
  std::uint32_t total = 0;
  if (D2XX_STATUS s = d2xx.CreateDeviceInfoList(total)) return Negated(s);
  counts.total = static_cast<std::int32_t>(total);
  // With no devices there is no list to fetch, and the result is 0 with a total of 0.
  if (total == 0) return 0;

  std::vector<DeviceListNode> records(total);
  std::uint32_t listed = total;
  // `listed` goes in as the room in records and comes back as the number written.
  if (D2XX_STATUS s = d2xx.GetDeviceInfoList(records.data(), listed)) return Negated(s);
  // The library may report fewer devices now; never more than there is room for.
  if (listed < total) total = listed;
  counts.total = static_cast<std::int32_t>(total);

  EepromBuffers buffers;
  for (std::uint32_t i = 0; i < total; ++i) {
    const DeviceListNode& node = records[i];
    std::int32_t port = 0;
    // The buffers are reused for every device, so they are emptied each pass before the next read.
    buffers.manufacturer[0] = '\0';
    buffers.manufacturerId[0] = '\0';
    buffers.description[0] = '\0';
    buffers.serialNumber[0] = '\0';
    EepromProgramData eeprom{};
    eeprom.Signature1 = D2XX_EEPROM_SIGNATURE1;
    eeprom.Signature2 = D2XX_EEPROM_SIGNATURE2;
    eeprom.Version = D2XX_EEPROM_VERSION;
    eeprom.Manufacturer = buffers.manufacturer;
    eeprom.ManufacturerId = buffers.manufacturerId;
    eeprom.Description = buffers.description;
    eeprom.SerialNumber = buffers.serialNumber;

    // Flag bit 0 marks a device reported as open elsewhere: it is counted as inaccessible and
    // never opened.
    if (node.Flags & 1u) {
      ++counts.inaccessible;
      continue;
    }
    D2XX_HANDLE handle = nullptr;
    // Devices are opened by their list index. One that cannot be found or opened since the listing
    // is skipped without being counted; any other failure ends the scan.
    if (D2XX_STATUS s = d2xx.Open(static_cast<int>(i), handle)) {
      if (s == D2XX_DEVICE_NOT_FOUND || s == D2XX_DEVICE_NOT_OPENED) continue;
      return Negated(s);
    }
    if (D2XX_STATUS s = d2xx.GetComPortNumber(handle, port)) return Negated(s);
    if (D2XX_STATUS s = d2xx.EeRead(handle, eeprom)) return Negated(s);
    // Whatever the library wrote, the texts end inside their buffers.
    buffers.manufacturer[sizeof buffers.manufacturer - 1] = '\0';
    buffers.description[sizeof buffers.description - 1] = '\0';
    // Read before Close, because the query needs the open handle.
    const char* driverVersion = DriverVersionText(d2xx, handle);
    if (D2XX_STATUS s = d2xx.Close(handle)) return Negated(s);

    // ID packs the vendor in the high half and the product in the low half: 0x12345678 gives
    // vendor 0x1234 and product 0x5678.
    const std::uint16_t vendorId = static_cast<std::uint16_t>(node.ID >> 16);
    const std::uint16_t productId = static_cast<std::uint16_t>(node.ID & 0xFFFF);
    const std::string_view serial = FieldText(node.SerialNumber);
    const std::string_view description = FieldText(node.Description);
    // All five lists must accept, and an empty list accepts anything, so with no criteria every
    // opened device matches. Description and manufacturer come from the EEPROM buffers; serial and
    // ids come from the list record.
    const bool match =
        MatchesAnyText(buffers.description, criteria.descriptions.data(),
                       criteria.descriptionCount) &&
        MatchesAnyText(buffers.manufacturer, criteria.manufacturers.data(),
                       criteria.manufacturerCount) &&
        MatchesAnyText(serial, criteria.serialNumbers.data(), criteria.serialNumberCount) &&
        MatchesAnyId(vendorId, criteria.vendorIds.data(), criteria.vendorIdCount) &&
        MatchesAnyId(productId, criteria.productIds.data(), criteria.productIdCount);
    if (!match) continue;

    ++counts.matching;
    // A match whose port is 0 leaves the slot empty, so a later match with a nonzero port can
    // still fill it.
    if (counts.firstMatchPort == 0) counts.firstMatchPort = port;
    if (!silent) {
      std::string portText = port == 0 ? std::string("??") : Format("%d", port);
      const std::string serialText(serial);
      const std::string descriptionText(description);
      // %.16s and %.64s cap how much of the serial and description is printed.
      console.Out(Format(
          "COM%-2s VID/PID:%04X/%04X %sdev:%s manf:%s\n      sn:%.16s desc:%.64s\n      FTDI "
          "Driver V%s\n\n",
          portText.c_str(), static_cast<unsigned>(vendorId), static_cast<unsigned>(productId),
          (node.Flags & 2u) ? "HISPEED " : "", DeviceTypeName(node.Type), buffers.manufacturer,
          serialText.c_str(), descriptionText.c_str(), driverVersion));
    }
  }
  return 0;
}

}  // namespace plumeta::portfinder
