#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "automation/ByteArray.h"
#include "automation/Text.h"

namespace plumeta {

class Dispatch;

// The Empty value of a variant that was never assigned.
struct Empty {
  friend bool operator==(Empty, Empty) { return true; }
};

// A reference to an automation object; a null pointer is Nothing.
using ObjectRef = std::shared_ptr<Dispatch>;

// The value kinds the program passes through automation: Empty, Integer
// (16-bit), Long (32-bit), Single, Double, Boolean, String, byte array, object.
using Variant =
    std::variant<Empty, std::int16_t, std::int32_t, float, double, bool, String, ByteArray, ObjectRef>;

// Returns whether a variant holds Empty.
inline bool IsEmpty(const Variant& v) { return std::holds_alternative<Empty>(v); }

// Returns the run-time's type name of the value ("Integer", "Long", "String", ...).
String TypeName(const Variant& v);

}  // namespace plumeta
