/*
 * Forwards each D2xx method to the FT_ function of the same name in the linked D2XX library. Each
 * reference out-parameter is passed as the pointer the C API takes, and the library's status is
 * returned unchanged.
 */
#pragma once

#include "d2xx/d2xx.h"
#include "portfinder/D2xx.h"

namespace plumeta::portfinder {

// The D2xx interface over the D2XX library that the program is linked with.
class LinkedD2xx final : public D2xx {
 public:
  D2XX_STATUS GetLibraryVersion(std::uint32_t& version) override {
    return FT_GetLibraryVersion(&version);
  }
  D2XX_STATUS CreateDeviceInfoList(std::uint32_t& count) override {
    return FT_CreateDeviceInfoList(&count);
  }
  D2XX_STATUS GetDeviceInfoList(DeviceListNode* records, std::uint32_t& count) override {
    return FT_GetDeviceInfoList(records, &count);
  }
  D2XX_STATUS Open(int index, D2XX_HANDLE& handle) override { return FT_Open(index, &handle); }
  D2XX_STATUS GetComPortNumber(D2XX_HANDLE handle, std::int32_t& port) override {
    return FT_GetComPortNumber(handle, &port);
  }
  D2XX_STATUS EeRead(D2XX_HANDLE handle, EepromProgramData& data) override {
    return FT_EE_Read(handle, &data);
  }
  D2XX_STATUS GetDriverVersion(D2XX_HANDLE handle, std::uint32_t& version) override {
    return FT_GetDriverVersion(handle, &version);
  }
  D2XX_STATUS Close(D2XX_HANDLE handle) override { return FT_Close(handle); }
};

}  // namespace plumeta::portfinder
