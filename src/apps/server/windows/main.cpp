// One server deliverable on Windows: the edition record named by PLUMETA_EDITION over the one core.
#include "WindowsServerMain.h"

#ifndef PLUMETA_EDITION
#error "PLUMETA_EDITION names this build's edition record (k2018_2, k2015_2, ...)"
#endif

int main() { return plumeta::server::RunWindowsServer(plumeta::editions::PLUMETA_EDITION); }
