#pragma once

#include <cstdint>

#include "automation/ErrorRoutes.h"
#include "automation/Text.h"

namespace plumeta {

struct GlobalVars;

// The append-only text log. Each message opens the file, writes one line (and,
// before a log object's first message, the header line) and closes it again.
// Failures are shown in plain message boxes (source `Log`) and never thrown.
class Log {
 public:
  explicit Log(GlobalVars& globals) : globals_(globals) {}

  // Returns whether messages are written.
  bool Enabled();
  // Switches writing on or off.
  void SetEnabled(bool i_Enabled);
  // Sets the full path of the log file; nothing is opened.
  void Init(const String& i_LogFileName);
  // Writes one message line from a module (its source name) with the text.
  void Msg(const String& i_SourceFile, const String& i_Msg);

  // The header line written before a log object's first message.
  static const char* const kHeader;

 private:
  GlobalVars& globals_;
  bool m_Enabled = false;
  String m_LogFileName;
  std::int32_t m_StartTickMs = 0;
  std::int32_t m_LastTickMs = 0;
};

// Writes a message line of a module (under its source name) to the current
// log; raises error 91 when there is no log yet.
void LogMsg(GlobalVars& globals, const ModuleRoutes& module, const String& text);

}  // namespace plumeta
