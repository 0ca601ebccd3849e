/*
 * Builds the two ReadRegularFile errors, both with the path/file access error number; a limit of
 * 1048576 gives "...holds more than 1048576 bytes".
 */
#include "platform/FileSystem.h"

#include <string>

namespace plumeta {

AutomationError NotARegularFileError() {
  return AutomationError(err::kPathFileAccessError, u"Path/File access error: not a regular file");
}

AutomationError FileTooLargeError(std::uint64_t max_bytes) {
  return AutomationError(err::kPathFileAccessError, u"Path/File access error: the file holds more than " +
                                                        FromAscii(std::to_string(max_bytes)) + u" bytes");
}

}  // namespace plumeta
