#pragma once

// Where each module's error reports go: the routing of the error convention
// (see Procedure.h), stated once per module.
//
// Every module names itself in its reports and trace lines (its source name).
// Most of a module's procedures report one way; the rest are listed by their
// label. A report goes either through ErrBox (logged with an empty source name,
// then shown in the system-modal warning box) or into a plain OK box that is not
// logged; the separator is the text between the statement number and the
// description.

#include <span>

#include "automation/Procedure.h"
#include "automation/Text.h"

namespace plumeta {

// The two ways a report can go.
enum class SinkKind { kErrBox, kPlainBox };

// How one procedure reports.
struct Route {
  SinkKind sink;
  Separator separator;
};

// A procedure (by its label) that reports otherwise than its module's rule.
struct ProcedureRoute {
  StringView procedure;
  Route route;
};

// One module's routing: its source name, the rule for its procedures and the
// procedures that differ from it.
struct ModuleRoutes {
  StringView source;
  Route rule;
  std::span<const ProcedureRoute> exceptions;

  // Returns how the procedure with this label reports.
  Route For(StringView procedure) const;
};

// The program's modules, each with its routing.
namespace modules {
extern const ModuleRoutes kRegistryFuncs;
extern const ModuleRoutes kBase64Funcs;
extern const ModuleRoutes kGlobalVars;
extern const ModuleRoutes kLog;
extern const ModuleRoutes kPicUtil;
extern const ModuleRoutes kBitmap;
extern const ModuleRoutes kLcdButton;
extern const ModuleRoutes kSignCaptureForm;
extern const ModuleRoutes kPlumetaZEVDevice;
}  // namespace modules

}  // namespace plumeta
