#pragma once

#include <QString>

namespace plumeta::bus {

// Returns the <arg> elements of one direction ("in" or "out") of a method in
// introspection data: one per signature element, each a single character
// type, named in order from the comma-separated `names` (empty names are
// skipped, a missing name stays empty).
QString IntrospectionArgs(const char* signature, const char* names, const char* direction);

}  // namespace plumeta::bus
