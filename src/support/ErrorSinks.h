#pragma once

#include "automation/ErrorRoutes.h"
#include "automation/Procedure.h"

namespace plumeta {

struct GlobalVars;

// Reports through ErrBox: logged, then shown in the system-modal warning box.
class ErrBoxSink : public ErrorSink {
 public:
  explicit ErrBoxSink(GlobalVars& globals) : globals_(globals) {}
  void Report(const String& text) override;

 private:
  GlobalVars& globals_;
};

// Reports in a plain OK box with the application title, not logged.
class PlainBoxSink : public ErrorSink {
 public:
  explicit PlainBoxSink(GlobalVars& globals) : globals_(globals) {}
  void Report(const String& text) override;

 private:
  GlobalVars& globals_;
};

// Logs the text with an empty source name and shows it in a system-modal
// warning box titled with the program title. A failure on the way (no log
// yet, say) is shown in a plain box first; the warning box still follows.
void ErrBox(GlobalVars& globals, const String& text);

// Returns the runner of one procedure of a module (by its label); its reports
// go where the module's routing sends that procedure.
Procedure Begin(GlobalVars& globals, const ModuleRoutes& module, StringView procedure);

}  // namespace plumeta
