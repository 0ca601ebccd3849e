/*
 * Message boxes for runs with no one at the screen: each call formats one line with
 * MessageBoxLine, writes it to stderr and appends it to the log file, then returns at once. A
 * question takes its answer from UnattendedAnswer, and the line records that answer.
 */
#include "adapters/posix/UnattendedMessageBoxes.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "formats/MessageBoxLine.h"

namespace plumeta::adapters {

UnattendedMessageBoxes::UnattendedMessageBoxes(String app_title, std::filesystem::path log_file,
                                               bool answer_yes)
    : app_title_(std::move(app_title)), log_file_(std::move(log_file)), answer_(answer_yes) {}

// Only "yes" in any case counts; an unset variable or any other text gives false.
bool UnattendedMessageBoxes::AnswerYesFromEnvironment() {
  const char* answer = std::getenv("PLUMETA_ANSWER");
  return answer && ::strcasecmp(answer, "yes") == 0;
}

void UnattendedMessageBoxes::ShowPlain(const String& text) { Record("plain", app_title_, text, nullptr); }

void UnattendedMessageBoxes::ShowWarning(const String& title, const String& text) {
  Record("warning", title, text, nullptr);
}

bool UnattendedMessageBoxes::AskYesNo(const String& text) {
  // The answer is drawn before the line is written, so the logged answer is the one returned.
  const bool yes = answer_.Next();
  Record("question", app_title_, text, yes ? "Yes" : "No");
  return yes;
}

void UnattendedMessageBoxes::Record(const char* kind, const String& title, const String& text,
                                    const char* answer) {
  // The stamp has whole seconds in the local time zone.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const DateTime stamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
  const std::string line = MessageBoxLine(stamp, kind, title, text, answer ? answer : "");
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::error_code ignored;
  // The folder is made on every call and its errors ignored; if it is still missing, the open
  // fails and only the stderr line remains.
  std::filesystem::create_directories(log_file_.parent_path(), ignored);
  const int fd = ::open(log_file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;  // the stderr line stands alone
  const ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;
  ::close(fd);
}

}  // namespace plumeta::adapters
