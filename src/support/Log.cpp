#include "support/Log.h"

#include <cstdio>
#include <string>

#include "automation/AutomationError.h"
#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

const char* const Log::kHeader =
    "========Filename========= ==Date== ==Time== ElapsedSecs  DeltaT ====Message====";

namespace {

constexpr std::size_t kSourceWidth = 25;

// Formats a millisecond count as whole seconds of at least `digits` digits, a
// point and three digits of milliseconds.
std::string SecondsText(std::uint32_t ms, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lu.%03lu", digits, static_cast<unsigned long>(ms / 1000),
                static_cast<unsigned long>(ms % 1000));
  return buf;
}

std::string DateTimeText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d %02d:%02d:%02d", t.year % 100, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

}  // namespace

bool Log::Enabled() { return m_Enabled; }

void Log::SetEnabled(bool i_Enabled) { m_Enabled = i_Enabled; }

void Log::Init(const String& i_LogFileName) { m_LogFileName = i_LogFileName; }

void Log::Msg(const String& i_SourceFile, const String& i_Msg) {
  Procedure p = Begin(globals_, modules::kLog, u"Msg");
  auto& platform = globals_.platform;

  if (!m_Enabled || m_LogFileName.empty()) return;  // (60) no tick is taken

  std::int32_t now = 0;
  std::uint32_t delta = 0;
  p.Step(90, [&] { now = platform.clock.TickCount(); });
  // The tick wraps after about 49.7 days; differences are taken modulo 2^32 so
  // that logging never fails on it.
  p.Step(100, [&] { delta = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(m_LastTickMs); });
  p.Step(120, [&] { platform.files.OpenForAppend(m_LogFileName); });
  // The header goes out with the first line in one append, so that no other
  // writer's line can come between them.
  std::string header;
  if (p.Test(130, [&] { return m_StartTickMs == 0; })) {
    p.Step(140, [&] { m_StartTickMs = now; });
    p.Step(150, [&] {
      platform.files.OpenForAppend(m_LogFileName);
      header = kHeader;
    });
  }
  if (p.Test(170, [&] { return m_LastTickMs == 0; })) {
    p.Step(180, [&] { delta = 0; });
  }
  p.Step(200, [&] { m_LastTickMs = now; });
  std::uint32_t elapsed = 0;
  p.Step(210, [&] { elapsed = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(m_StartTickMs); });

  std::string line;
  p.Step(220, [&] {
    const std::string source = platform.codepage.FromUnicode(i_SourceFile);
    if (source.size() < kSourceWidth) line.assign(kSourceWidth - source.size(), ' ');
    line += source;
    line += ':';
    line += DateTimeText(platform.clock.LocalNow());
  });
  p.Step(230, [&] {
    line += ' ';
    line += SecondsText(elapsed, 7);
  });
  p.Step(240, [&] {
    line += ' ';
    line += SecondsText(delta, 3);
    line += ' ';
    line += platform.codepage.FromUnicode(i_Msg);
  });
  p.Step(250,
         [&] { platform.files.AppendLine(m_LogFileName, header.empty() ? line : header + "\r\n" + line); });
}

void LogMsg(GlobalVars& globals, const ModuleRoutes& module, const String& text) {
  const std::shared_ptr<Log> log = globals.g_Log;
  if (!log) Raise(err::kObjectNotSet);
  log->Msg(String(module.source), text);
}

}  // namespace plumeta
