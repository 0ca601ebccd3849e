// Values that the Windows registry adapter writes, exported by regedit /E,
// read back through our .reg reader with the same types and bytes: one .reg
// format across the Windows and the Linux build.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Win32TestSupport.h"
#include "formats/RegFile.h"
#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32Processes.h"
#include "adapters/win32/Win32Registry.h"

namespace plumeta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the type and the bytes of a value as the registry holds it (texts
// in UTF-16LE).
std::pair<DWORD, Bytes> RawValue(HKEY key, const std::wstring& name) {
  // The first query passes no buffer and only learns the type and the size in bytes; the second
  // fills a buffer of that size. EXPECT is used rather than ASSERT because gtest's ASSERT needs a
  // void function.
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  Bytes data(size);
  EXPECT_EQ(::RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size), ERROR_SUCCESS);
  // The second call reports how many bytes it wrote, which is kept as the length.
  data.resize(size);
  return {type, data};
}

// Values go in through the adapter, out through regedit /E, and back in through RegFile::Parse;
// each must match both what the adapter was given and what the registry holds.
TEST(RegeditExport, ValuesWrittenByTheAdapterReadBackThroughTheRegReader) {
  // The process id keeps runs from sharing a key; the whole base tree is deleted at the end.
  const std::string base = "Software\\PlumetaRegeditTest\\" + std::to_string(::GetCurrentProcessId());
  const std::string path = base + "\\Tavex\\PlumetaZEVDevice2018\\Properties";
  const struct {
    const char* name;
    std::uint32_t type;
    Bytes data;
  } values[] = {
      {"LogFilePath", reg::kSz, {'C', ':', '/', 'T', 'a', 'v', 'e', 'x', '/', 0}},
      {"ImagePath", reg::kSz, {'$', 'R', 'O', 'O', 'T', '\\', '"', 'x', '"', 0}},
      {"Caption", reg::kSz, {'C', 'a', 'f', 0xE9, ' ', 0x80, 0}},
      {"Empty", reg::kSz, {0}},
      {"ImageFileFormat", reg::kDword, {3, 0, 0, 0}},
      {"Minus", reg::kDword, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"Bytes", reg::kBinary, {0x41, 0x00, 0x42, 0x00, 0x43, 0x00}},
      {"Expand", reg::kExpandSz, {'%', 'T', 'E', 'M', 'P', '%', 0}},
      {"Multi", reg::kMultiSz, {'a', 0, 'b', 0, 0}},
      {"", reg::kSz, {'d', 0}},
  };
  {
    // The block closes the adapter's key before regedit reads the registry.
    adapters::Win32Registry registry;
    RegKey key = 0;
    ASSERT_EQ(registry.CreateKey(kHkeyCurrentUser, path, "0", key), reg::kSuccess);
    for (const auto& v : values)
      ASSERT_EQ(registry.WriteValue(key, v.name, v.type, v.data), reg::kSuccess) << v.name;
    registry.CloseKey(key);
  }

  testing_support::TempFolder temp;
  const std::wstring file = (temp.Path() / "export.reg").wstring();
  // regedit is started by its full path in the Windows folder, not looked up by name.
  wchar_t windows[MAX_PATH] = {};
  ::GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring regedit = std::wstring(windows) + L"\\regedit.exe";
  // The export starts at base, so path appears in the file as a subkey below it; base is plain
  // ASCII, so widening it char by char is enough.
  const std::wstring line = L"\"" + regedit + L"\" /E \"" + file + L"\" \"HKEY_CURRENT_USER\\" +
                            std::wstring(base.begin(), base.end()) + L"\"";
  adapters::Win32Processes processes;
  auto child = processes.Start(adapters::FromWide(regedit), adapters::FromWide(line));
  ASSERT_TRUE(child);
  // Waits at most 60 seconds, and kills a hung regedit so it does not outlive the test.
  const bool ended = child->WaitFor(60000);
  if (!ended) child->Kill();
  ASSERT_TRUE(ended) << "regedit did not end";

  const std::string bytes = temp.Read("export.reg");
  ASSERT_FALSE(bytes.empty());
  // On failure the parser reports the line and the reason, which go into the message.
  const adapters::RegFileParseResult parsed = adapters::RegFile::Parse(bytes, u"HKEY_CURRENT_USER");
  ASSERT_TRUE(parsed.hive) << "line " << parsed.line << ": " << parsed.error;
  const adapters::RegFile::Key* exported = parsed.hive->FindKey(adapters::SplitKeyPath(FromUtf8(path)));
  ASSERT_NE(exported, nullptr);
  // Ten values were written, so the export must hold exactly ten, with none missing or added.
  EXPECT_EQ(exported->Values().size(), std::size(values));

  HKEY raw = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &raw), ERROR_SUCCESS);
  // Each value is checked three ways: the parsed type against the registry's, the parsed type
  // against the one written, and the parsed bytes against the registry's UTF-16LE bytes.
  for (const auto& v : values) {
    const adapters::RegFile::Value* read = adapters::RegFile::FindValue(*exported, FromUtf8(v.name));
    ASSERT_NE(read, nullptr) << v.name;
    const std::string name = v.name;
    const auto [type, data] = RawValue(raw, std::wstring(name.begin(), name.end()));
    EXPECT_EQ(read->type, type) << v.name;
    EXPECT_EQ(read->type, v.type) << v.name;
    EXPECT_EQ(read->data, data) << v.name;
  }
  ::RegCloseKey(raw);
  // The ANSI text came through the code page: "Café €" in UTF-16LE.
  const adapters::RegFile::Value* caption = adapters::RegFile::FindValue(*exported, u"caption");
  // The lookup above asks for "caption" while "Caption" was written, so FindValue matches names
  // whatever their case.
  ASSERT_NE(caption, nullptr);
  // Each ANSI byte became two bytes: 0x80 became 0xAC,0x20, and the terminator became 0,0.
  EXPECT_EQ(caption->data, (Bytes{'C', 0, 'a', 0, 'f', 0, 0xE9, 0, ' ', 0, 0xAC, 0x20, 0, 0}));
  ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
}

}  // namespace
}  // namespace plumeta
