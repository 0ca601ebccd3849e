/*
 * Implements ErrBox, which logs a text and then shows it as a warning, and the two sinks that
 * procedure failures are reported through. Begin reads the module's route for a procedure label to
 * choose between the errbox and plain sinks held in GlobalVars. The sinks only forward, to ErrBox
 * or to a plain box.
 */
#include "support/ErrorSinks.h"

#include "automation/AutomationError.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

void ErrBox(GlobalVars& globals, const String& text) {
  Procedure p = Begin(globals, modules::kGlobalVars, u"ErrBox");
  p.Step(10, [&] {
    // With no log, step 10 raises, so nothing is logged, but step 20 still runs and the warning
    // box appears.
    if (!globals.g_Log) Raise(err::kObjectNotSet);
    globals.g_Log->Msg(String(), text);
  });
  // Until the capture window has set the program title, the box carries the application's title.
  p.Step(20, [&] {
    const String& title = globals.g_AppTitle.empty() ? globals.m_ApplicationTitle : globals.g_AppTitle;
    globals.platform.boxes.ShowWarning(title, text);
  });
}

Procedure Begin(GlobalVars& globals, const ModuleRoutes& module, StringView procedure) {
  const Route route = module.For(procedure);
  ErrorSink& sink = route.sink == SinkKind::kErrBox ? static_cast<ErrorSink&>(globals.errbox_sink)
                                                    : static_cast<ErrorSink&>(globals.plain_sink);
  return Procedure(module.source, procedure, sink, route.separator);
}

void ErrBoxSink::Report(const String& text) { ErrBox(globals_, text); }

void PlainBoxSink::Report(const String& text) { globals_.platform.boxes.ShowPlain(text); }

}  // namespace plumeta
