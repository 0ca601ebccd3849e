#include "adapters/posix/PosixUnattendedBoxes.h"

#include <strings.h>

#include <cstdlib>
#include <iostream>

#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/SteadyClock.h"

namespace plumeta::adapters {
namespace {

// The services the boxes use, built before the boxes themselves.
struct HostLog {
  explicit HostLog(const std::filesystem::path& folder) : files(DriveMappedFileSystem::OnFolder(folder)) {}
  DriveMappedFileSystem files;
  SteadyClock clock;
};

// Unattended boxes whose log is a host file: its folder is drive C of a file
// system of their own.
class HostLogBoxes final : private HostLog, public UnattendedMessageBoxes {
 public:
  HostLogBoxes(String app_title, const std::filesystem::path& log_file, bool answer_yes)
      : HostLog(log_file.parent_path()),
        UnattendedMessageBoxes(std::move(app_title), files, u"C:\\" + FromUtf8(log_file.filename().string()),
                               clock, std::cerr, answer_yes) {}
};

}  // namespace

std::unique_ptr<UnattendedMessageBoxes> MakeUnattendedMessageBoxes(String app_title,
                                                                   const std::filesystem::path& log_file,
                                                                   bool answer_yes) {
  return std::make_unique<HostLogBoxes>(std::move(app_title), log_file, answer_yes);
}

bool AnswerYesFromEnvironment() {
  const char* answer = std::getenv("PLUMETA_ANSWER");
  return answer && ::strcasecmp(answer, "yes") == 0;
}

}  // namespace plumeta::adapters
