/*
 * Reads and writes text values in the registry and reads keys of INI files. RegKeyGetString opens
 * a key, hands it to RegQueryStringValue and closes it again. Names and texts pass through the
 * platform code page on the way in and out. Each registry routine runs its work as numbered
 * Procedure steps, so a failing step is reported under its number and the routine goes on with
 * what it has.
 */
#include "support/RegistryFuncs.h"

#include <vector>

#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

String RegQueryStringValue(GlobalVars& globals, RegKey key, const String& value_name) {
  Procedure p = Begin(globals, modules::kRegistryFuncs, u"RegQueryStringValue");
  auto& registry = globals.platform.registry;
  auto& codepage = globals.platform.codepage;
  String result;
  std::string name;
  RegValueInfo info;
  RegStatus status = reg::kFileNotFound;
  p.Step(50, [&] {
    name = codepage.FromUnicode(value_name);
    // The type and size found here choose the branch below, and the size also bounds the read for
    // REG_SZ and REG_BINARY.
    status = registry.QueryValueInfo(key, name, info);
  });
  if (p.Test(60, [&] { return status != reg::kSuccess; })) return String();

  std::uint32_t type = reg::kNone;
  std::vector<std::uint8_t> data;
  if (p.Test(70, [&] { return info.type == reg::kSz; })) {
    p.Step(90, [&] { status = registry.ReadValue(key, name, info.size, type, data); });
    if (p.Test(100, [&] { return status != reg::kSuccess; })) return String();
    p.Step(110, [&] {
      // The stored terminator is dropped; a value stored without one keeps
      // every character.
      std::size_t count = data.size();
      // Bytes 'a','b',0 and bytes 'a','b' both give "ab".
      if (count > 0 && data[count - 1] == 0) --count;
      result =
          codepage.ToUnicode(std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count)));
    });
  } else if (p.Test(130, [&] { return info.type == reg::kDword; })) {
    std::int32_t value = 0;
    p.Step(150, [&] {
      // The bytes read (at most four, fewer for a short value) land in the low
      // end of a value that starts at 0.
      if (registry.ReadValue(key, name, 4, type, data) == reg::kSuccess && data.size() <= 4) {
        std::uint32_t bits = 0;
        // The bytes are taken low byte first: 0x2C,0x01 gives 300, and four 0xFF bytes give -1
        // after the cast.
        for (std::size_t i = 0; i < data.size(); ++i) bits |= static_cast<std::uint32_t>(data[i]) << (8 * i);
        value = static_cast<std::int32_t>(bits);
      }
    });
    p.Step(160, [&] { result = DecimalText(value); });
  } else if (p.Test(170, [&] { return info.type == reg::kBinary; })) {
    p.Step(200, [&] { status = registry.ReadValue(key, name, info.size, type, data); });
    if (p.Test(210, [&] { return status != reg::kSuccess; })) return String();
    p.Step(220, [&] {
      // Each pair of bytes makes one UTF-16 code unit, low byte first, so 0x41,0x00 gives "A". An
      // odd last byte is left out.
      for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        result.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
      }
    });
  }
  return result;
}

String RegKeyGetString(GlobalVars& globals, RegKey root, const String& key_path, const String& value_name) {
  Procedure p = Begin(globals, modules::kRegistryFuncs, u"RegKeyGetString");
  auto& registry = globals.platform.registry;
  RegKey key = 0;
  RegStatus status = reg::kFileNotFound;
  String result;
  p.Step(30, [&] { status = registry.OpenKey(root, globals.platform.codepage.FromUnicode(key_path), key); });
  // A key that could not be opened gives empty text, and no CloseKey is made for it.
  if (p.Test(40, [&] { return status != reg::kSuccess; })) return String();
  p.Step(90, [&] { result = RegQueryStringValue(globals, key, value_name); });
  p.Step(100, [&] { registry.CloseKey(key); });
  return result;
}

std::int32_t RegKeySetString(GlobalVars& globals, RegKey root, const String& key_path,
                             const String& value_name, const String& text) {
  Procedure p = Begin(globals, modules::kRegistryFuncs, u"RegKeySetString");
  auto& registry = globals.platform.registry;
  auto& codepage = globals.platform.codepage;
  std::int32_t result = 0;
  RegKey key = 0;
  RegStatus status = reg::kSuccess;
  p.Step(50, [&] { result = 0; });
  // A failed create makes the platform's status code the result, so a caller can tell it apart
  // from 0.
  p.Step(60, [&] { status = registry.CreateKey(root, codepage.FromUnicode(key_path), "0", key); });
  if (p.Test(70, [&] { return status != reg::kSuccess; })) {
    p.Step(80, [&] { result = status; });
    return result;
  }
  std::vector<std::uint8_t> data;
  p.Step(110, [&] {
    const std::string bytes = codepage.FromUnicode(text);
    data.assign(bytes.begin(), bytes.end());
    // The stored bytes end with a zero byte, which RegQueryStringValue drops again when it reads
    // the value.
    data.push_back(0);
  });
  p.Step(120, [&] {
    const RegStatus written = registry.WriteValue(key, codepage.FromUnicode(value_name), reg::kSz, data);
    // A failed write becomes the result, but the key is still closed in the next step.
    if (written != reg::kSuccess) result = written;
  });
  p.Step(130, [&] { registry.CloseKey(key); });
  return result;
}

String IniGetString(GlobalVars& globals, const String& path, const String& section, const String& key,
                    const String& default_text) {
  auto& codepage = globals.platform.codepage;
  std::string value;
  const std::uint32_t copied = globals.platform.ini.ReadProfileString(
      codepage.FromUnicode(section), codepage.FromUnicode(key), codepage.FromUnicode(default_text), 255,
      value, codepage.FromUnicode(path));
  // The count the call reports bounds the text, so anything in the buffer past it is cut off.
  if (value.size() > copied) value.resize(copied);
  return codepage.ToUnicode(value);
}

}  // namespace plumeta
