#pragma once

#include "automation/Text.h"

namespace plumeta {

// The host-interface editions the servers are built for.
enum class HostEdition { k2014, k2015, k2016, k2018 };

// Returns the program's major version number for an edition (the 2016
// edition carries 2017).
int MajorVersion(HostEdition edition);

// Returns the program's version text: the major version number and ".5.92.0".
String VersionText(HostEdition edition);

}  // namespace plumeta
