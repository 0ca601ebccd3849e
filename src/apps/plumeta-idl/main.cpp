// plumeta-idl: writes the IDL of every type library of the eight servers and
// of the host kit into a folder, for widl to compile. A build tool that runs
// on the build machine (the Windows build runs a native copy of it).
//
//   plumeta-idl FOLDER
//
// Writes "<host kit library>.idl" for each host kit library and
// "<deliverable>.idl" for each deliverable; a file whose text is already
// that is left as it is, so that what depends on it is not built again.
// Exit status 0, 1 when a file cannot be written, 2 for a bad command line.

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "server/TypeLibraryIdl.h"
#include "support/Edition.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "plumeta-idl: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: plumeta-idl FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  std::set<std::string> kits;
  for (const plumeta::Edition* e : plumeta::editions::All()) {
    if (kits.insert(plumeta::typelib::HostKitIdlFile(*e)).second) {
      ok &= WriteIfChanged(folder + "/" + plumeta::typelib::HostKitIdlFile(*e),
                           plumeta::typelib::HostKitLibraryIdl(*e));
    }
    ok &= WriteIfChanged(folder + "/" + plumeta::ToUtf8(e->deliverable) + ".idl",
                         plumeta::typelib::ServerLibraryIdl(*e));
  }
  return ok ? 0 : 1;
}
