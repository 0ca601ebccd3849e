#pragma once

#include <filesystem>
#include <memory>

#include "support/UnattendedMessageBoxes.h"

namespace plumeta::adapters {

// Returns the unattended boxes (support/UnattendedMessageBoxes) of a Linux
// program: lines on standard error and appended to the host file `log_file`
// (its folder made when missing), stamped with the system's local time. The
// boxes carry the file system and the clock they use.
std::unique_ptr<UnattendedMessageBoxes> MakeUnattendedMessageBoxes(String app_title,
                                                                   const std::filesystem::path& log_file,
                                                                   bool answer_yes);

// Returns whether $PLUMETA_ANSWER asks the question to be answered Yes
// ("yes", any case).
bool AnswerYesFromEnvironment();

}  // namespace plumeta::adapters
