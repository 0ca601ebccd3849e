/*
 * Maps between the server's Windows paths and host paths under the machine root, and reads the
 * edition's settings from the root's registry files. HostPath delegates to DriveMappedFileSystem,
 * while WindowsPath reverses the drive_<letter> layout by hand. Setting opens the edition's key
 * under HKEY_LOCAL_MACHINE through RegFileRegistry, using the environment's code page.
 * LcdButtonsOn and Log are built on Setting.
 */
#include "HostFiles.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/PosixSession.h"
#include "adapters/posix/RegFileRegistry.h"
#include "adapters/qt/dbus/BusNames.h"
#include "automation/AutomationError.h"

namespace plumeta::host {

namespace fs = std::filesystem;

HostFiles::HostFiles(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> HostFiles::HostPath(const QString& windows_path) const {
  if (windows_path.isEmpty()) return std::nullopt;
  return adapters::DriveMappedFileSystem(adapters::MachineRoot(root_))
      .HostPath(bus::FromQString(windows_path));
}

std::optional<QString> HostFiles::WindowsPath(const fs::path& host_path) const {
  // Both sides are normalized so that <root>/./drive_c/x and <root>/drive_c/x give the same
  // relative path; a path outside the root starts with ".." and fails the drive test below.
  const fs::path relative = host_path.lexically_normal().lexically_relative(root_.lexically_normal());
  auto part = relative.begin();
  if (part == relative.end()) return std::nullopt;
  const std::string drive = part->string();
  // The first part must be exactly drive_ plus one lowercase letter: drive_c gives "C:", while
  // drive_C or drive_cd give nothing.
  if (drive.size() != 7 || drive.compare(0, 6, "drive_") != 0 ||
      !std::islower(static_cast<unsigned char>(drive[6]))) {
    return std::nullopt;
  }
  QString path = QChar::fromLatin1(static_cast<char>(std::toupper(static_cast<unsigned char>(drive[6])))) +
                 QStringLiteral(":");
  for (++part; part != relative.end(); ++part) {
    // A ".." part would leave the drive, so such a path has no Windows name.
    if (*part == "..") return std::nullopt;
    // A trailing separator leaves an empty last part, as in <root>/drive_c/X/, which is skipped.
    if (part->empty() || *part == ".") continue;
    path += QLatin1Char('\\') + QString::fromStdString(part->string());
  }
  // A bare drive gives "C:\", the drive's root, rather than "C:".
  return path.size() == 2 ? path + QLatin1Char('\\') : path;
}

QString HostFiles::Setting(const Edition& edition, const char* name) const {
  const auto codepage = adapters::IconvCodePage::FromEnvironment();
  adapters::RegFileRegistry registry(adapters::MachineRoot(root_).RegistryFolder(), *codepage);
  RegKey key = 0;
  if (registry.OpenKey(kHkeyLocalMachine, codepage->FromUnicode(edition.settings_key), key) !=
      reg::kSuccess) {
    return QString();
  }
  std::uint32_t type = reg::kNone;
  std::vector<std::uint8_t> data;
  QString text;
  // At most 4096 bytes are read. A DWORD of exactly 4 bytes becomes decimal text. A string is cut
  // at its first null and converted from the code page. Any other type gives empty text.
  if (registry.ReadValue(key, name, 4096, type, data) == reg::kSuccess) {
    if (type == reg::kDword && data.size() == 4) {
      std::uint32_t value = 0;
      std::memcpy(&value, data.data(), 4);
      text = QString::number(value);
    } else if (type == reg::kSz || type == reg::kExpandSz) {
      const std::string bytes(data.begin(), data.end());
      text = bus::ToQString(codepage->ToUnicode(bytes.substr(0, bytes.find('\0'))));
    }
  }
  registry.CloseKey(key);
  return text;
}

bool HostFiles::LcdButtonsOn(const Edition& edition) const {
  return Setting(edition, "LCDButtons") == QLatin1String("1");
}

HostFiles::LogFile HostFiles::Log(const Edition& edition, const QDate& date) const {
  LogFile log;
  log.enabled = Setting(edition, "LogEnabled") == QLatin1String("1");
  QString folder = Setting(edition, "LogFilePath");
  // A missing LogFilePath falls back to this folder, and a separator is added when the setting
  // lacks one.
  if (folder.isEmpty()) folder = QStringLiteral("C:/Tavex/Temp/");
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
  QString user;
  try {
    // A failing user lookup leaves the user part empty, giving Plumeta<yyMMdd>.log; for user ann
    // the name is C:/Tavex/Temp/Plumetaann<yyMMdd>.log.
    user = bus::ToQString(adapters::PosixSession().UserName());
  } catch (const AutomationError&) {
  }
  const QString name = folder + QStringLiteral("Plumeta") + user + date.toString(QStringLiteral("yyMMdd")) +
                       QStringLiteral(".log");
  // A name that maps to no host path gives an empty path, with enabled still reported.
  log.path = HostPath(name).value_or(fs::path());
  return log;
}

}  // namespace plumeta::host
