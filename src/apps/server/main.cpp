// One server deliverable: the edition record named by PLUMETA_EDITION over the one core.
#include "ServerMain.h"

#ifndef PLUMETA_EDITION
#error "PLUMETA_EDITION names this build's edition record (k2018_2, k2015_2, ...)"
#endif

int main(int argc, char** argv) {
  return plumeta::server::RunServer(plumeta::editions::PLUMETA_EDITION, argc, argv);
}
