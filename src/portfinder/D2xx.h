#pragma once

#include <cstdint>

#include "portfinder/D2xxTypes.h"

namespace plumeta::portfinder {

// The eight D2XX library functions the port finder calls, one method each;
// every method returns the library's status, D2XX_OK (0) on success.
class D2xx {
 public:
  virtual ~D2xx() = default;

  // Stores the library version (8-bit fields in bits 16-23, 8-15, 0-7).
  virtual D2XX_STATUS GetLibraryVersion(std::uint32_t& version) = 0;
  // Builds the library's device list and stores the number of its devices.
  virtual D2XX_STATUS CreateDeviceInfoList(std::uint32_t& count) = 0;
  // Fills up to `count` records and stores the number filled.
  virtual D2XX_STATUS GetDeviceInfoList(DeviceListNode* records, std::uint32_t& count) = 0;
  // Opens the device with that list index; status 2 or 3: not usable now.
  virtual D2XX_STATUS Open(int index, D2XX_HANDLE& handle) = 0;
  // Stores the device's COM port, -1 when it has none.
  virtual D2XX_STATUS GetComPortNumber(D2XX_HANDLE handle, std::int32_t& port) = 0;
  // Fills the EEPROM strings into the buffers that `data` points at.
  virtual D2XX_STATUS EeRead(D2XX_HANDLE handle, EepromProgramData& data) = 0;
  // Stores the driver version, encoded as the library version.
  virtual D2XX_STATUS GetDriverVersion(D2XX_HANDLE handle, std::uint32_t& version) = 0;
  // Closes the device.
  virtual D2XX_STATUS Close(D2XX_HANDLE handle) = 0;
};

}  // namespace plumeta::portfinder
