/*
 * Every helper raises error 91 on an empty reference before it builds the argument list, then
 * calls the member through InvokeByName with the matching InvokeKind.
 */
#include "automation/Dispatch.h"

#include <utility>

#include "automation/AutomationError.h"

namespace plumeta {

Variant CallByName(const ObjectRef& object, StringView name, std::vector<Variant> args) {
  if (!object) Raise(err::kObjectNotSet);
  return object->InvokeByName(name, InvokeKind::Method, args);
}

Variant GetByName(const ObjectRef& object, StringView name) {
  if (!object) Raise(err::kObjectNotSet);
  std::vector<Variant> args;
  return object->InvokeByName(name, InvokeKind::PropertyGet, args);
}

void PutByName(const ObjectRef& object, StringView name, Variant value) {
  if (!object) Raise(err::kObjectNotSet);
  std::vector<Variant> args;
  // The new value is the only argument, so it is also the last one, where a property put expects
  // it.
  args.push_back(std::move(value));
  object->InvokeByName(name, InvokeKind::PropertyPut, args);
}

}  // namespace plumeta
