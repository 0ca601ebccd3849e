// The eight functions of our D2XX library over the device table of
// D2XX_DEVICE_TABLE. A call of a function that the table makes fail returns
// that status before anything else is looked at.
#include "d2xx/d2xx.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "d2xx/DeviceTable.h"

namespace {

using plumeta::d2xx::DeviceEntry;
using plumeta::d2xx::DeviceTable;
using plumeta::d2xx::Function;

static_assert(sizeof(DeviceListNode) == 100);
static_assert(offsetof(DeviceListNode, Type) == 4);
static_assert(offsetof(DeviceListNode, ID) == 8);
static_assert(offsetof(DeviceListNode, LocId) == 12);
static_assert(offsetof(DeviceListNode, SerialNumber) == 16);
static_assert(offsetof(DeviceListNode, Description) == 32);
static_assert(offsetof(DeviceListNode, Handle) == 96);

struct Library {
  std::mutex mutex;
  bool loaded = false;
  DeviceTable table;
  bool malformed = false;
  std::vector<DeviceEntry> list;                          // built by FT_CreateDeviceInfoList
  std::vector<std::unique_ptr<DeviceEntry>> openDevices;  // one per handle given out

  // Reads the table again; a malformed one leaves an empty table and, when
  // `report` is set, a message on standard error.
  void Load(bool report) {
    loaded = true;
    malformed = false;
    table = DeviceTable{};
    const char* path = std::getenv("D2XX_DEVICE_TABLE");
    if (path == nullptr || *path == '\0') return;
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto parsed = plumeta::d2xx::ParseDeviceTable(text);
    if (parsed.error) {
      malformed = true;
      if (report) {
        std::fprintf(stderr, "d2xx: %s:%zu: %s\n", path, parsed.error->line,
                     parsed.error->message.c_str());
      }
      return;
    }
    table = std::move(parsed.table);
  }

  void LoadOnce() {
    if (!loaded) Load(false);
  }

  D2XX_STATUS Failure(Function function) {
    LoadOnce();
    return table.FailureOf(function);
  }

  DeviceEntry* Find(D2XX_HANDLE handle) {
    for (auto& device : openDevices) {
      if (device.get() == handle) return device.get();
    }
    return nullptr;
  }
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Copies a text into a field of `size` bytes, cut to size - 1 characters and
// zero-terminated.
void CopyCut(char* field, std::size_t size, const std::string& text) {
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

extern "C" {

D2XX_STATUS FT_GetLibraryVersion(uint32_t* version) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto status = lib.Failure(Function::kGetLibraryVersion)) return status;
  if (version == nullptr) return D2XX_INVALID_PARAMETER;
  if (lib.malformed) return D2XX_IO_ERROR;
  *version = lib.table.libraryVersion;
  return D2XX_OK;
}

D2XX_STATUS FT_CreateDeviceInfoList(uint32_t* count) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  lib.Load(true);
  lib.list.clear();
  if (lib.malformed) return D2XX_IO_ERROR;
  if (auto status = lib.table.FailureOf(Function::kCreateDeviceInfoList)) return status;
  if (count == nullptr) return D2XX_INVALID_PARAMETER;
  lib.list = lib.table.devices;
  *count = static_cast<uint32_t>(lib.list.size());
  return D2XX_OK;
}

D2XX_STATUS FT_GetDeviceInfoList(DeviceListNode* records, uint32_t* count) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto status = lib.Failure(Function::kGetDeviceInfoList)) return status;
  if (count == nullptr) return D2XX_INVALID_PARAMETER;
  std::size_t n = std::min<std::size_t>(*count, lib.list.size());
  if (n > 0 && records == nullptr) return D2XX_INVALID_PARAMETER;
  for (std::size_t i = 0; i < n; ++i) {
    const DeviceEntry& device = lib.list[i];
    DeviceListNode& node = records[i];
    std::memset(&node, 0, sizeof node);
    node.Flags = device.flags;
    node.Type = device.type;
    node.ID = (static_cast<uint32_t>(device.vendorId) << 16) | device.productId;
    node.LocId = device.location;
    CopyCut(node.SerialNumber, sizeof node.SerialNumber, device.serial);
    CopyCut(node.Description, sizeof node.Description, device.description);
  }
  *count = static_cast<uint32_t>(n);
  return D2XX_OK;
}

D2XX_STATUS FT_Open(int index, D2XX_HANDLE* handle) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (handle != nullptr) *handle = nullptr;
  if (auto status = lib.Failure(Function::kOpen)) return status;
  if (handle == nullptr) return D2XX_INVALID_PARAMETER;
  if (index < 0 || static_cast<std::size_t>(index) >= lib.list.size()) {
    return D2XX_DEVICE_NOT_FOUND;
  }
  const DeviceEntry& device = lib.list[static_cast<std::size_t>(index)];
  if (device.openStatus != D2XX_OK) return device.openStatus;
  lib.openDevices.push_back(std::make_unique<DeviceEntry>(device));
  *handle = lib.openDevices.back().get();
  return D2XX_OK;
}

D2XX_STATUS FT_GetComPortNumber(D2XX_HANDLE handle, int32_t* port) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto status = lib.Failure(Function::kGetComPortNumber)) return status;
  const DeviceEntry* device = lib.Find(handle);
  if (device == nullptr) return D2XX_INVALID_HANDLE;
  if (port == nullptr) return D2XX_INVALID_PARAMETER;
  *port = device->port;
  return D2XX_OK;
}

D2XX_STATUS FT_EE_Read(D2XX_HANDLE handle, EepromProgramData* data) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto status = lib.Failure(Function::kEeRead)) return status;
  const DeviceEntry* device = lib.Find(handle);
  if (device == nullptr) return D2XX_INVALID_HANDLE;
  if (data == nullptr || data->Signature1 != D2XX_EEPROM_SIGNATURE1 ||
      data->Signature2 != D2XX_EEPROM_SIGNATURE2 || data->Version > D2XX_EEPROM_VERSION) {
    return D2XX_INVALID_PARAMETER;
  }
  data->VendorId = device->vendorId;
  data->ProductId = device->productId;
  if (data->Manufacturer != nullptr) {
    CopyCut(data->Manufacturer, D2XX_EEPROM_MANUFACTURER_SIZE, device->manufacturer);
  }
  if (data->ManufacturerId != nullptr) {
    CopyCut(data->ManufacturerId, D2XX_EEPROM_MANUFACTURER_ID_SIZE, device->manufacturerId);
  }
  if (data->Description != nullptr) {
    CopyCut(data->Description, D2XX_EEPROM_DESCRIPTION_SIZE, device->description);
  }
  if (data->SerialNumber != nullptr) {
    CopyCut(data->SerialNumber, D2XX_EEPROM_SERIAL_NUMBER_SIZE, device->serial);
  }
  return D2XX_OK;
}

D2XX_STATUS FT_GetDriverVersion(D2XX_HANDLE handle, uint32_t* version) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto status = lib.Failure(Function::kGetDriverVersion)) return status;
  const DeviceEntry* device = lib.Find(handle);
  if (device == nullptr) return D2XX_INVALID_HANDLE;
  if (version == nullptr) return D2XX_INVALID_PARAMETER;
  *version = device->driverVersion;
  return D2XX_OK;
}

D2XX_STATUS FT_Close(D2XX_HANDLE handle) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto status = lib.Failure(Function::kClose)) return status;
  auto it = std::find_if(lib.openDevices.begin(), lib.openDevices.end(),
                         [&](const auto& device) { return device.get() == handle; });
  if (it == lib.openDevices.end()) return D2XX_INVALID_HANDLE;
  lib.openDevices.erase(it);
  return D2XX_OK;
}

}  // extern "C"
