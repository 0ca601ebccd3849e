#include "adapters/win32/LoadedD2xx.h"

#include <string>

#include "adapters/win32/WideText.h"

namespace plumeta::adapters {
namespace {

// What every call gives while the library cannot be used.
constexpr D2XX_STATUS kUnusable = D2XX_IO_ERROR;

// Finds a function of the library; notes the first one that is missing.
template <class F>
void Bind(HMODULE library, const char* name, F& function, std::string& problem) {
  function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
  if (!function && problem.empty()) problem = std::string("the D2XX library has no function ") + name;
}

}  // namespace

LoadedD2xx::LoadedD2xx() {
  std::wstring name(kDefaultD2xxLibrary);
  if (const DWORD size = ::GetEnvironmentVariableW(L"PLUMETA_D2XX_LIBRARY", nullptr, 0); size > 1) {
    name.assign(size, L'\0');
    name.resize(::GetEnvironmentVariableW(L"PLUMETA_D2XX_LIBRARY", name.data(), size));
  }
  // Never from the current folder or the PATH, where anyone may have put a
  // DLL of that name: a bare name is looked for beside the program and in
  // the system folder, a path is taken as it is.
  const bool bare = name.find_first_of(L"\\/:") == std::wstring::npos;
  library_ = ::LoadLibraryExW(name.c_str(), nullptr,
                              bare ? LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                                   : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!library_) {
    problem_ = "the D2XX library " + ToUtf8(FromWide(name)) + " cannot be loaded (error " +
               std::to_string(::GetLastError()) + ")";
    return;
  }
  Bind(library_, "FT_GetLibraryVersion", get_library_version_, problem_);
  Bind(library_, "FT_CreateDeviceInfoList", create_device_info_list_, problem_);
  Bind(library_, "FT_GetDeviceInfoList", get_device_info_list_, problem_);
  Bind(library_, "FT_Open", open_, problem_);
  Bind(library_, "FT_GetComPortNumber", get_com_port_number_, problem_);
  Bind(library_, "FT_EE_Read", ee_read_, problem_);
  Bind(library_, "FT_GetDriverVersion", get_driver_version_, problem_);
  Bind(library_, "FT_Close", close_, problem_);
}

LoadedD2xx::~LoadedD2xx() {
  if (library_) ::FreeLibrary(library_);
}

D2XX_STATUS LoadedD2xx::GetLibraryVersion(std::uint32_t& version) {
  return problem_.empty() ? get_library_version_(&version) : kUnusable;
}
D2XX_STATUS LoadedD2xx::CreateDeviceInfoList(std::uint32_t& count) {
  return problem_.empty() ? create_device_info_list_(&count) : kUnusable;
}
D2XX_STATUS LoadedD2xx::GetDeviceInfoList(DeviceListNode* records, std::uint32_t& count) {
  return problem_.empty() ? get_device_info_list_(records, &count) : kUnusable;
}
D2XX_STATUS LoadedD2xx::Open(int index, D2XX_HANDLE& handle) {
  return problem_.empty() ? open_(index, &handle) : kUnusable;
}
D2XX_STATUS LoadedD2xx::GetComPortNumber(D2XX_HANDLE handle, std::int32_t& port) {
  return problem_.empty() ? get_com_port_number_(handle, &port) : kUnusable;
}
D2XX_STATUS LoadedD2xx::EeRead(D2XX_HANDLE handle, EepromProgramData& data) {
  return problem_.empty() ? ee_read_(handle, &data) : kUnusable;
}
D2XX_STATUS LoadedD2xx::GetDriverVersion(D2XX_HANDLE handle, std::uint32_t& version) {
  return problem_.empty() ? get_driver_version_(handle, &version) : kUnusable;
}
D2XX_STATUS LoadedD2xx::Close(D2XX_HANDLE handle) { return problem_.empty() ? close_(handle) : kUnusable; }

}  // namespace plumeta::adapters
