/*
 * Prepares a machine root on disk and fills in missing registry settings. A Setup object records
 * into one report each path it makes and each failure with its reason; its File and Link helpers
 * first make the parent folder through Folder and skip any path that already exists.
 * SetUpMachineRoot makes the root first and stops if that fails, then writes the empty hives, maps
 * the INI file, the port finder link and the default folders through the drive mapping.
 * WriteMissingSettings works per key and leaves every existing value alone.
 */
#include "adapters/posix/MachineSetup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "adapters/posix/DriveMappedFileSystem.h"
#include "formats/RegFile.h"

namespace plumeta::adapters {
namespace {

namespace fs = std::filesystem;

// The folders of the default settings: the log folder "C:/Tavex/Temp/" and the
// image folder "$ROOT\Tavex\Temp\" with the root macro on drive C.
constexpr StringView kDefaultLogFolder = u"C:/Tavex/Temp/";
// Both default folders map to the same host path, so SetUpMachineRoot makes it only once.
constexpr StringView kDefaultImageFolder = u"C:\\Tavex\\Temp\\";
constexpr StringView kPadIniPath = u"C:\\WINDOWS\\Scrivex.ini";
constexpr StringView kZolnarPath = u"C:\\WINDOWS\\Scrivex\\Zolnar.exe";

// A dangling symlink counts as existing; an error other than "not found" gives a type other than
// not_found, so that path is also treated as existing and left alone.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

class Setup {
 public:
  explicit Setup(MachineSetupReport& report) : report_(report) {}

  void Problem(const fs::path& path, const std::string& what) {
    report_.problems.push_back(path.string() + ": " + what);
  }

  // Makes a folder and every missing folder above it.
  bool Folder(const fs::path& path) {
    // An existing folder succeeds without being listed as created.
    if (Exists(path)) return true;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
      Problem(path, ec.message());
      return false;
    }
    report_.created.push_back(path);
    return true;
  }

  // Writes a file unless something is at its path: the bytes go to a
  // temporary file first, which is then linked into place only if the name is
  // still free.
  void File(const fs::path& path, std::string_view bytes) {
    if (Exists(path) || !Folder(path.parent_path())) return;
    // The temporary file sits in the target's folder so that link() stays within one file system.
    std::string temp = (path.parent_path() / (".plumeta-setup-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
      Problem(path, std::strerror(errno));
      return;
    }
    // mkstemp creates the file readable by its owner only; fchmod widens it to 0644.
    bool ok = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      // An interrupted write is retried; a zero-byte write counts as failure so the loop cannot
      // spin.
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // errno is saved before close() can change it.
    const int write_errno = errno;
    ::close(fd);
    if (!ok) {
      Problem(path, std::strerror(write_errno));
    } else if (::link(temp.c_str(), path.c_str()) == 0) {
      report_.created.push_back(path);
    } else if (errno != EEXIST) {
      Problem(path, std::strerror(errno));
    }
    ::unlink(temp.c_str());
  }

  // Links a name to a target unless something is at the name.
  void Link(const fs::path& path, const fs::path& target) {
    // symlink() likewise refuses an existing name, so a concurrent creator wins without an error.
    if (Exists(path) || !Folder(path.parent_path())) return;
    if (::symlink(target.c_str(), path.c_str()) == 0) {
      report_.created.push_back(path);
    } else if (errno != EEXIST) {
      Problem(path, std::strerror(errno));
    }
  }

 private:
  MachineSetupReport& report_;
};

std::string EmptyHive(StringView root_name) {
  // The hive holds whatever RegFile serializes for a root with no keys or values.
  const std::vector<std::uint8_t> bytes = RegFile(String(root_name)).Serialize();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

MachineSetupReport SetUpMachineRoot(const MachineRoot& root, const MachineSetupPlan& plan) {
  MachineSetupReport report;
  Setup setup(report);
  // Without the root folder nothing else is attempted.
  if (!setup.Folder(root.Path())) return report;
  setup.File(root.RegistryFolder() / "HKLM.reg", EmptyHive(u"HKEY_LOCAL_MACHINE"));
  setup.File(root.RegistryFolder() / "HKCU.reg", EmptyHive(u"HKEY_CURRENT_USER"));

  const DriveMappedFileSystem drives(root);
  const auto host = [&](StringView windows_path) {
    // HostPath returns nothing only for a path with a NUL, which none of these constants holds.
    return drives.HostPath(windows_path).value_or(fs::path());
  };
  setup.File(host(kPadIniPath), plan.pad_ini);
  std::error_code ec;
  // A relative path is made absolute against the current directory, so the link does not point
  // relative to its own folder.
  const fs::path zolnar = fs::absolute(plan.zolnar, ec);
  if (ec || !fs::is_regular_file(zolnar, ec)) {
    setup.Problem(plan.zolnar, "the port finder is not there");
  } else {
    setup.Link(host(kZolnarPath), zolnar);
  }
  const fs::path log_folder = host(kDefaultLogFolder);
  const fs::path image_folder = host(kDefaultImageFolder);
  setup.Folder(log_folder);
  if (image_folder != log_folder) setup.Folder(image_folder);
  return report;
}

SettingsReport WriteMissingSettings(Registry& registry, const std::vector<std::string>& keys,
                                    const std::vector<SettingDefault>& settings) {
  SettingsReport report;
  for (const std::string& path : keys) {
    // Each key is opened, or made when missing, below HKEY_LOCAL_MACHINE.
    RegKey key = 0;
    if (const RegStatus status = registry.CreateKey(kHkeyLocalMachine, path, "", key);
        status != reg::kSuccess) {
      report.problems.push_back(path + ": the key cannot be made (status " + std::to_string(status) + ")");
      continue;
    }
    for (const SettingDefault& setting : settings) {
      const std::string where = path + "\\" + std::string(setting.name);
      RegValueInfo info;
      const RegStatus found = registry.QueryValueInfo(key, setting.name, info);
      // Any existing value, whatever its type, is kept.
      if (found == reg::kSuccess) continue;
      // A status other than "not found" is reported rather than risking overwriting a value.
      if (found != reg::kFileNotFound) {
        report.problems.push_back(where + ": cannot be read (status " + std::to_string(found) + ")");
        continue;
      }
      std::vector<std::uint8_t> bytes(setting.text.begin(), setting.text.end());
      // REG_SZ data carries its terminating NUL, e.g. "1" is written as two bytes.
      bytes.push_back(0);
      if (const RegStatus status = registry.WriteValue(key, setting.name, reg::kSz, bytes);
          status != reg::kSuccess) {
        report.problems.push_back(where + ": cannot be written (status " + std::to_string(status) + ")");
        continue;
      }
      report.written.push_back(where + "=" + std::string(setting.text));
    }
    // The key is closed after all its settings, whether or not some failed.
    registry.CloseKey(key);
  }
  return report;
}

}  // namespace plumeta::adapters
