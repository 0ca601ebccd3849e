// The eight functions of our D2XX library over the device table of
// D2XX_DEVICE_TABLE. A call of a function that the table makes fail returns
// that status before anything else is looked at. No exception leaves the
// library's functions.
#include "d2xx/d2xx.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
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

// The most of a device table that is read; a longer file cannot be read.
constexpr std::size_t kMaxTableBytes = 16u << 20;

// Reads the whole device table file into `text`; an empty result for a
// missing file. Returns the reason when the file cannot be read: not a regular
// file (a folder, a device such as /dev/zero, a pipe), larger than the bound,
// or refused.
#ifndef _WIN32
std::optional<std::string> ReadTableFile(const char* path, std::string& text) {
  text.clear();
  // Non-blocking, so that a pipe put in the table's place cannot hold the open.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::string("cannot be opened: ") + std::strerror(errno);
  }
  struct stat st {};
  std::optional<std::string> error;
  if (::fstat(fd, &st) != 0) {
    error = std::string("cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
  } else {
    char buffer[65536];
    while (!error) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = std::string("cannot be read: ") + std::strerror(errno);
      if (n <= 0) break;
      if (text.size() + static_cast<std::size_t>(n) > kMaxTableBytes) {
        error = "is larger than 16 MiB";
      } else {
        text.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  ::close(fd);
  if (error) text.clear();
  return error;
}
#else
// Windows has no device files or pipes that a path of the table can name
// except through \\.\ names, which are no regular files either.
std::optional<std::string> ReadTableFile(const char* path, std::string& text) {
  text.clear();
  std::error_code ec;
  const std::filesystem::path file(path);
  const auto status = std::filesystem::status(file, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    return std::string("cannot be opened: ") + ec.message();
  }
  if (status.type() != std::filesystem::file_type::regular) return std::string("is not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("cannot be opened: ") + std::strerror(errno);
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<std::size_t>(in.gcount());
    if (text.size() + n > kMaxTableBytes) {
      text.clear();
      return std::string("is larger than 16 MiB");
    }
    text.append(buffer, n);
  }
  if (in.bad()) {
    text.clear();
    return std::string("cannot be read");
  }
  return std::nullopt;
}
#endif

struct Library {
  std::mutex mutex;
  bool loaded = false;
  DeviceTable table;
  bool unreadable = false;                                // the table file cannot be read
  std::vector<DeviceEntry> list;                          // built by FT_CreateDeviceInfoList
  std::vector<std::unique_ptr<DeviceEntry>> openDevices;  // one per handle given out

  // Reads the table again; a table that cannot be read leaves an empty table
  // and, when `report` is set, a message on standard error.
  void Load(bool report) {
    loaded = true;
    unreadable = false;
    table = DeviceTable{};
    const char* path = std::getenv("D2XX_DEVICE_TABLE");
    if (path == nullptr || *path == '\0') return;
    std::string text;
    if (const auto error = ReadTableFile(path, text)) {
      unreadable = true;
      if (report) std::fprintf(stderr, "d2xx: %s: %s\n", path, error->c_str());
      return;
    }
    auto parsed = plumeta::d2xx::ParseDeviceTable(text);
    if (parsed.error) {
      unreadable = true;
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

// Runs the body of one exported function under the library's lock. No
// exception leaves the library: one (memory running out, say) reads as a
// table that cannot be read.
template <class Body>
D2XX_STATUS Exported(Body&& body) noexcept {
  try {
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    return body(lib);
  } catch (...) {
    return D2XX_IO_ERROR;
  }
}

// Runs the body of a function on an open device: the status that the table
// makes the function fail with comes first, then the handle is checked.
template <class Body>
D2XX_STATUS OnDevice(Function function, D2XX_HANDLE handle, Body&& body) noexcept {
  return Exported([&](Library& lib) -> D2XX_STATUS {
    if (auto status = lib.Failure(function)) return status;
    DeviceEntry* device = lib.Find(handle);
    if (device == nullptr) return D2XX_INVALID_HANDLE;
    return body(lib, *device);
  });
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
  return Exported([&](Library& lib) -> D2XX_STATUS {
    if (auto status = lib.Failure(Function::kGetLibraryVersion)) return status;
    if (version == nullptr) return D2XX_INVALID_PARAMETER;
    if (lib.unreadable) return D2XX_IO_ERROR;
    *version = lib.table.libraryVersion;
    return D2XX_OK;
  });
}

D2XX_STATUS FT_CreateDeviceInfoList(uint32_t* count) {
  return Exported([&](Library& lib) -> D2XX_STATUS {
    lib.list.clear();
    lib.Load(true);
    if (lib.unreadable) return D2XX_IO_ERROR;
    if (auto status = lib.table.FailureOf(Function::kCreateDeviceInfoList)) return status;
    if (count == nullptr) return D2XX_INVALID_PARAMETER;
    lib.list = lib.table.devices;
    *count = static_cast<uint32_t>(lib.list.size());
    return D2XX_OK;
  });
}

D2XX_STATUS FT_GetDeviceInfoList(DeviceListNode* records, uint32_t* count) {
  return Exported([&](Library& lib) -> D2XX_STATUS {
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
  });
}

D2XX_STATUS FT_Open(int index, D2XX_HANDLE* handle) {
  if (handle != nullptr) *handle = nullptr;
  return Exported([&](Library& lib) -> D2XX_STATUS {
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
  });
}

D2XX_STATUS FT_GetComPortNumber(D2XX_HANDLE handle, int32_t* port) {
  return OnDevice(Function::kGetComPortNumber, handle, [&](Library&, const DeviceEntry& device) {
    if (port == nullptr) return D2XX_INVALID_PARAMETER;
    *port = device.port;
    return D2XX_OK;
  });
}

D2XX_STATUS FT_EE_Read(D2XX_HANDLE handle, EepromProgramData* data) {
  return OnDevice(Function::kEeRead, handle, [&](Library&, const DeviceEntry& device) {
    if (data == nullptr || data->Signature1 != D2XX_EEPROM_SIGNATURE1 ||
        data->Signature2 != D2XX_EEPROM_SIGNATURE2 || data->Version > D2XX_EEPROM_VERSION) {
      return D2XX_INVALID_PARAMETER;
    }
    data->VendorId = device.vendorId;
    data->ProductId = device.productId;
    if (data->Manufacturer != nullptr) {
      CopyCut(data->Manufacturer, D2XX_EEPROM_MANUFACTURER_SIZE, device.manufacturer);
    }
    if (data->ManufacturerId != nullptr) {
      CopyCut(data->ManufacturerId, D2XX_EEPROM_MANUFACTURER_ID_SIZE, device.manufacturerId);
    }
    if (data->Description != nullptr) {
      CopyCut(data->Description, D2XX_EEPROM_DESCRIPTION_SIZE, device.description);
    }
    if (data->SerialNumber != nullptr) {
      CopyCut(data->SerialNumber, D2XX_EEPROM_SERIAL_NUMBER_SIZE, device.serial);
    }
    return D2XX_OK;
  });
}

D2XX_STATUS FT_GetDriverVersion(D2XX_HANDLE handle, uint32_t* version) {
  return OnDevice(Function::kGetDriverVersion, handle, [&](Library&, const DeviceEntry& device) {
    if (version == nullptr) return D2XX_INVALID_PARAMETER;
    *version = device.driverVersion;
    return D2XX_OK;
  });
}

D2XX_STATUS FT_Close(D2XX_HANDLE handle) {
  return OnDevice(Function::kClose, handle, [&](Library& lib, const DeviceEntry& device) {
    std::erase_if(lib.openDevices, [&](const auto& open) { return open.get() == &device; });
    return D2XX_OK;
  });
}

}  // extern "C"
