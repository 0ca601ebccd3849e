/*
 * Message boxes for runs with nobody at the screen. Each box builds one line, writes it to
 * standard error and then appends it to a log file. Before the append, any missing folders of the
 * log are made. A question takes its answer from UnattendedAnswer before the line is written, so
 * the line records that answer.
 */
#include "support/UnattendedMessageBoxes.h"

#include <string>

#include "formats/MessageBoxLine.h"

namespace plumeta {
namespace {

// Makes a folder and whichever of its parents are missing.
void MakeFolders(FileSystem& files, StringView folder) {
  // An existing folder stops the climb, so only the missing levels are created, parents first.
  if (folder.empty() || files.FolderExists(folder)) return;
  const std::size_t cut = folder.find_last_of(u"\\/");
  // A cut at position 0 means a leading separator, so the recursion stops there instead of trying
  // an empty parent.
  if (cut != StringView::npos && cut > 0) MakeFolders(files, folder.substr(0, cut));
  files.CreateFolder(folder);
}

}  // namespace

UnattendedMessageBoxes::UnattendedMessageBoxes(String app_title, FileSystem& files, String log_file,
                                               Clock& clock, std::ostream& standard_error, bool answer_yes)
    : app_title_(std::move(app_title)),
      files_(files),
      log_file_(std::move(log_file)),
      clock_(clock),
      standard_error_(standard_error),
      answer_(answer_yes) {}

void UnattendedMessageBoxes::ShowPlain(const String& text) { Record("plain", app_title_, text, ""); }

void UnattendedMessageBoxes::ShowWarning(const String& title, const String& text) {
  Record("warning", title, text, "");
}

bool UnattendedMessageBoxes::AskYesNo(const String& text) {
  const bool yes = answer_.Next();
  Record("question", app_title_, text, yes ? "Yes" : "No");
  return yes;
}

void UnattendedMessageBoxes::Record(const char* kind, const String& title, const String& text,
                                    const char* answer) {
  const std::string line = adapters::MessageBoxLine(clock_.LocalNow(), kind, title, text, answer);
  standard_error_ << line;
  // Standard error is written and flushed before the log is tried, so the line is still seen when
  // the append fails.
  standard_error_.flush();
  AppendToLog(line);
}

void UnattendedMessageBoxes::AppendToLog(const std::string& line) {
  // Any exception from making folders or appending is swallowed, so a box never fails.
  try {
    const std::size_t cut = log_file_.find_last_of(u"\\/");
    if (cut != String::npos && cut > 0) MakeFolders(files_, StringView(log_file_).substr(0, cut));
    files_.AppendBytes(log_file_, line);
  } catch (...) {
    // The line on standard error stands alone.
  }
}

}  // namespace plumeta
