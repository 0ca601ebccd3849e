/*
 * Maps each host edition to the program's major version number and builds the version text from
 * that number.
 */
#include "support/Version.h"

namespace plumeta {

int MajorVersion(HostEdition edition) {
  switch (edition) {
    case HostEdition::k2014:
      return 2014;
    case HostEdition::k2015:
      return 2015;
    case HostEdition::k2016:
      return 2017;
    case HostEdition::k2018:
      return 2018;
  }
  return 0;
}

// For example, k2018 gives "2018.5.92.0" and k2016 gives "2017.5.92.0".
String VersionText(HostEdition edition) { return DecimalText(MajorVersion(edition)) + u".5.92.0"; }

}  // namespace plumeta
