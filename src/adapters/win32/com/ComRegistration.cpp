/*
 * Writes and removes the registry entries that make the server's class activatable and its type
 * library findable, under HKLM or HKCU Software\Classes depending on scope. RegisterServer and
 * UnregisterServer handle the keys derived from an Edition through small helpers that all prefix
 * Software\Classes. RegisterHostKit and UnregisterHostKit go through oleaut32's type library
 * registration instead, per machine or per user. ScopeOfThisProcess picks the scope from the
 * process token's elevation.
 */
#include "adapters/win32/com/ComRegistration.h"

#include <oleauto.h>

#include <vector>

#include "adapters/win32/com/ComGuid.h"

// In oleaut32 since Windows Vista; mingw-w64's headers do not declare them.
extern "C" {
// Per-user counterparts of RegisterTypeLib and UnRegisterTypeLib, used when the scope is the
// user's.
HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* path, OLECHAR* help_folder);
HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID library, WORD major, WORD minor, LCID lcid, SYSKIND syskind);
}

namespace plumeta::com {
namespace {

// The automation marshaler (PSOAInterface).
constexpr wchar_t kAutomationMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";

// Widens each char16_t unit to one wchar_t, element by element.
std::wstring Wide(StringView text) { return std::wstring(text.begin(), text.end()); }

HKEY RootOf(RegistrationScope scope) {
  return scope == RegistrationScope::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::wstring ClassesKey(const std::wstring& below) { return L"Software\\Classes\\" + below; }

// Sets a text value (the key's default value when `name` is null), making the key.
LSTATUS SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  LSTATUS status = RegCreateKeyExW(root, ClassesKey(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_SET_VALUE, nullptr, &handle, nullptr);
  if (status != ERROR_SUCCESS) return status;
  // The byte count includes the terminating null, so "1.0" is 4 wide characters, 8 bytes.
  status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return status;
}

// Creates an empty key, such as Programmable, whose presence alone carries the meaning.
LSTATUS MakeKey(HKEY root, const std::wstring& key) {
  HKEY handle = nullptr;
  const LSTATUS status = RegCreateKeyExW(root, ClassesKey(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_SET_VALUE, nullptr, &handle, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(handle);
  return status;
}

LSTATUS DeleteTree(HKEY root, const std::wstring& key) {
  const LSTATUS status = RegDeleteTreeW(root, ClassesKey(key).c_str());
  // A key that is already absent counts as deleted, so unregistering twice, or after a partial
  // registration, does not fail. The result of the follow-up RegDeleteKeyW is ignored.
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
    RegDeleteKeyW(root, ClassesKey(key).c_str());
    return ERROR_SUCCESS;
  }
  return status;
}

// Deletes a key when nothing is left in it (no subkey, no value).
void DeleteIfEmpty(HKEY root, const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, ClassesKey(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return;
  DWORD subkeys = 0;
  DWORD values = 0;
  // Only the subkey and value counts are asked for. If the query fails, the key is left in place.
  const LSTATUS status = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                          &values, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(handle);
  if (status == ERROR_SUCCESS && subkeys == 0 && values == 0) RegDeleteKeyW(root, ClassesKey(key).c_str());
}

std::wstring FileName(const std::wstring& path) {
  // Either separator counts: C:\x\srv.exe gives srv.exe here and C:\x from Folder. With no
  // separator, FileName gives the whole path and Folder an empty string.
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Folder(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// For example, ERROR_ACCESS_DENIED becomes 0x80070005.
HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

}  // namespace

RegistrationScope ScopeOfThisProcess() {
  HANDLE token = nullptr;
  // If the token cannot be opened, the user's scope is used. The same happens when the elevation
  // query fails, because elevated then stays false.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return RegistrationScope::kUser;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                        elevation.TokenIsElevated != 0;
  CloseHandle(token);
  return elevated ? RegistrationScope::kMachine : RegistrationScope::kUser;
}

HRESULT RegisterServer(const Edition& e, const std::wstring& program, RegistrationScope scope) {
  const HKEY root = RootOf(scope);
  const std::wstring clsid = Braced(e.clsid);
  const std::wstring library = Braced(e.library_guid);
  const std::wstring default_iid = Braced(e.default_interface_iid);
  const std::wstring class_key = L"CLSID\\" + clsid;
  const std::wstring version_key = L"TypeLib\\" + library + L"\\1.0";
  const std::wstring interface_key = L"Interface\\" + default_iid;
  // Quoted so that a program path containing spaces stays one command.
  const std::wstring quoted = L"\"" + program + L"\"";
  const struct {
    std::wstring key;
    const wchar_t* name;
    std::wstring value;
  } values[] = {
      {class_key, nullptr, Wide(e.class_name)},
      {class_key, L"AppID", clsid},
      {class_key + L"\\LocalServer32", nullptr, quoted},
      {class_key + L"\\ProgID", nullptr, Wide(e.prog_id)},
      {class_key + L"\\TypeLib", nullptr, library},
      {class_key + L"\\Version", nullptr, L"1.0"},
      {Wide(e.prog_id), nullptr, Wide(e.class_name)},
      {Wide(e.prog_id) + L"\\CLSID", nullptr, clsid},
      {version_key, nullptr, Wide(e.type_library)},
      {version_key + L"\\FLAGS", nullptr, L"0"},
      {version_key + L"\\HELPDIR", nullptr, Folder(program)},
      {version_key + L"\\409\\win64", nullptr, program},
      {version_key + L"\\0\\win64", nullptr, program},
      {interface_key, nullptr, Wide(e.default_interface)},
      {interface_key + L"\\ProxyStubClsid32", nullptr, kAutomationMarshaler},
      {interface_key + L"\\ProxyStubClsid", nullptr, kAutomationMarshaler},
      {interface_key + L"\\TypeLib", nullptr, library},
      {interface_key + L"\\TypeLib", L"Version", L"1.0"},
      {L"AppID\\" + clsid, nullptr, Wide(e.deliverable)},
      {L"AppID\\" + FileName(program), L"AppID", clsid},
  };
  // Values are written in table order. The first failure stops the loop and leaves the keys
  // already written in place.
  for (const auto& v : values) {
    const LSTATUS status = SetText(root, v.key, v.name, v.value);
    if (status != ERROR_SUCCESS) return FromStatus(status);
  }
  // Programmable comes last as a key with no value, which SetText cannot create.
  return FromStatus(MakeKey(root, class_key + L"\\Programmable"));
}

HRESULT UnregisterServer(const Edition& e, const std::wstring& program, RegistrationScope scope) {
  const HKEY root = RootOf(scope);
  const std::wstring clsid = Braced(e.clsid);
  const std::wstring library = Braced(e.library_guid);
  LSTATUS failure = ERROR_SUCCESS;
  // Every key is tried even after a failure. Only the first failure is kept and returned.
  for (const std::wstring& key :
       {L"CLSID\\" + clsid, Wide(e.prog_id), L"TypeLib\\" + library + L"\\1.0",
        L"Interface\\" + Braced(e.default_interface_iid), L"AppID\\" + clsid, L"AppID\\" + FileName(program)}) {
    const LSTATUS status = DeleteTree(root, key);
    if (status != ERROR_SUCCESS && failure == ERROR_SUCCESS) failure = status;
  }
  // Another version of the library may stay.
  DeleteIfEmpty(root, L"TypeLib\\" + library);
  return FromStatus(failure);
}

HRESULT RegisterHostKit(const std::wstring& tlb_path, RegistrationScope scope) {
  ITypeLib* library = nullptr;
  // REGKIND_NONE loads the file without registering it, so only the scope decides where the
  // registration below goes.
  HRESULT hr = LoadTypeLibEx(tlb_path.c_str(), REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  std::wstring path = tlb_path;
  std::wstring folder = Folder(tlb_path);
  hr = scope == RegistrationScope::kMachine
           ? RegisterTypeLib(library, path.data(), folder.empty() ? nullptr : folder.data())
           : RegisterTypeLibForUser(library, path.data(), folder.empty() ? nullptr : folder.data());
  TLIBATTR* attributes = nullptr;
  if (SUCCEEDED(hr) && SUCCEEDED(library->GetLibAttr(&attributes))) {
    // The locale-0 key beside the library's own locale.
    wchar_t guid[64];
    StringFromGUID2(attributes->guid, guid, 64);
    wchar_t version[32];
    // Type library versions are keyed in hexadecimal, so version 1.10 gives "1.a".
    swprintf(version, 32, L"%x.%x", attributes->wMajorVerNum, attributes->wMinorVerNum);
    const std::wstring key = std::wstring(L"TypeLib\\") + guid + L"\\" + version + L"\\0\\win64";
    const LSTATUS status = SetText(RootOf(scope), key, nullptr, tlb_path);
    // A failed locale-0 write is reported even though the library itself is already registered.
    if (status != ERROR_SUCCESS) hr = FromStatus(status);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
  return hr;
}

HRESULT UnregisterHostKit(const std::wstring& tlb_path, RegistrationScope scope) {
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLibEx(tlb_path.c_str(), REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  TLIBATTR* attributes = nullptr;
  hr = library->GetLibAttr(&attributes);
  if (SUCCEEDED(hr)) {
    // The library's own locale and system kind select which registration to remove.
    hr = scope == RegistrationScope::kMachine
             ? UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                 attributes->lcid, attributes->syskind)
             : UnRegisterTypeLibForUser(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                        attributes->lcid, attributes->syskind);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
  return hr;
}

}  // namespace plumeta::com
