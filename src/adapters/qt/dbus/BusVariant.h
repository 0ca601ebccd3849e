#pragma once

#include <QDBusVariant>

#include "automation/Variant.h"

namespace plumeta::bus {

// Variants on the bus. Integer is "n", Long "i", Single and Double "d" (the
// bus has no single precision: a Single comes back as a Double), Boolean "b",
// String "s", a byte array "ay", Nothing the object path "/", and Empty an
// empty "av" (the bus has no empty variant). Incoming "y" becomes an Integer;
// "q", "u", "x" and "t" a Long when they fit.

// Returns the bus form of a value; throws AutomationError 13 for an object,
// which cannot cross the bus.
QDBusVariant ToBusVariant(const Variant& value);

// Returns the value a bus variant stands for; throws AutomationError 13 for a
// type that has no value here, 6 for a number out of the Long range.
Variant FromBusVariant(const QDBusVariant& value);

}  // namespace plumeta::bus
