#pragma once

#include <QDate>
#include <QString>
#include <filesystem>
#include <optional>

#include "support/Edition.h"

namespace plumeta::host {

// The server's files as the host sees them: the server names Windows paths
// on the machine root's drives (C:\X is <root>/drive_c/X), and writes its log
// where its settings say.
class HostFiles {
 public:
  explicit HostFiles(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // Returns the host path of a Windows path of the server; nothing for an
  // empty path or one that cannot name a file.
  std::optional<std::filesystem::path> HostPath(const QString& windows_path) const;

  // Returns the Windows path of a host path that lies in a drive folder of
  // the root ("C:\Tavex\Signed\x.sig"); nothing for any other path.
  std::optional<QString> WindowsPath(const std::filesystem::path& host_path) const;

  // The log file that an object of `edition` created on `date` by this user
  // writes, and whether its settings switch logging on.
  struct LogFile {
    std::filesystem::path path;
    bool enabled = false;
  };
  LogFile Log(const Edition& edition, const QDate& date) const;

  // Returns whether the edition's settings put touch buttons on the pad's LCD
  // (LCDButtons "1"), so that the signer turns the text pages there.
  bool LcdButtonsOn(const Edition& edition) const;

 private:
  // Returns a setting of the edition's key as text (empty when missing).
  QString Setting(const Edition& edition, const char* name) const;

  std::filesystem::path root_;
};

}  // namespace plumeta::host
