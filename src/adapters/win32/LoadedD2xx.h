#pragma once

#include <windows.h>

#include <string>

#include "portfinder/D2xx.h"

namespace plumeta::adapters {

// The D2xx interface over a D2XX library that is loaded at run time, so that
// the port finder uses whichever library the machine has: the one that
// %PLUMETA_D2XX_LIBRARY% names (a file name, or a path), or else
// kDefaultD2xxLibrary. A file name is looked for in the program's folder and
// then in the system folder only. When the library or one of its eight
// functions cannot be found, every call fails with D2XX_IO_ERROR.
class LoadedD2xx final : public portfinder::D2xx {
 public:
  // The file name of our D2XX library on Windows.
  static constexpr const wchar_t* kDefaultD2xxLibrary = L"d2xx.dll";

  // Loads the library; a failure is described by Problem().
  LoadedD2xx();
  ~LoadedD2xx() override;
  LoadedD2xx(const LoadedD2xx&) = delete;
  LoadedD2xx& operator=(const LoadedD2xx&) = delete;

  // Returns why the library cannot be used ("" when it can).
  const std::string& Problem() const { return problem_; }

  D2XX_STATUS GetLibraryVersion(std::uint32_t& version) override;
  D2XX_STATUS CreateDeviceInfoList(std::uint32_t& count) override;
  D2XX_STATUS GetDeviceInfoList(DeviceListNode* records, std::uint32_t& count) override;
  D2XX_STATUS Open(int index, D2XX_HANDLE& handle) override;
  D2XX_STATUS GetComPortNumber(D2XX_HANDLE handle, std::int32_t& port) override;
  D2XX_STATUS EeRead(D2XX_HANDLE handle, EepromProgramData& data) override;
  D2XX_STATUS GetDriverVersion(D2XX_HANDLE handle, std::uint32_t& version) override;
  D2XX_STATUS Close(D2XX_HANDLE handle) override;

 private:
  HMODULE library_ = nullptr;
  std::string problem_;
  D2XX_STATUS (*get_library_version_)(uint32_t*) = nullptr;
  D2XX_STATUS (*create_device_info_list_)(uint32_t*) = nullptr;
  D2XX_STATUS (*get_device_info_list_)(DeviceListNode*, uint32_t*) = nullptr;
  D2XX_STATUS (*open_)(int, D2XX_HANDLE*) = nullptr;
  D2XX_STATUS (*get_com_port_number_)(D2XX_HANDLE, int32_t*) = nullptr;
  D2XX_STATUS (*ee_read_)(D2XX_HANDLE, EepromProgramData*) = nullptr;
  D2XX_STATUS (*get_driver_version_)(D2XX_HANDLE, uint32_t*) = nullptr;
  D2XX_STATUS (*close_)(D2XX_HANDLE) = nullptr;
};

}  // namespace plumeta::adapters
