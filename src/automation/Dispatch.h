#pragma once

#include <cstdint>
#include <vector>

#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta {

// A member's dispatch identifier.
using DispId = std::int32_t;

// How a member is called.
enum class InvokeKind { Method, PropertyGet, PropertyPut };

// An automation object: its members can be called by name and by dispatch id.
// Arguments are passed by reference, so a member may change them (by-reference
// parameters); a property put takes the new value as its last argument.
class Dispatch {
 public:
  virtual ~Dispatch() = default;

  // Calls the member of that name (compared without case). Throws
  // AutomationError 438 when the object has no such member, or the member's own error.
  virtual Variant InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) = 0;

  // Calls the member with that dispatch id. Throws AutomationError 438 when the
  // object has no such member, or the member's own error.
  virtual Variant InvokeById(DispId id, InvokeKind kind, std::vector<Variant>& args) = 0;
};

// Calls a method by name on an object reference; throws AutomationError 91 when it is Nothing.
Variant CallByName(const ObjectRef& object, StringView name, std::vector<Variant> args = {});

// Reads a property by name; throws AutomationError 91 when the object is Nothing.
Variant GetByName(const ObjectRef& object, StringView name);

// Writes a property by name; throws AutomationError 91 when the object is Nothing.
void PutByName(const ObjectRef& object, StringView name, Variant value);

}  // namespace plumeta
