// Zolnar on Windows: finds the COM port of the single device that matches the
// criteria of the command line and returns it as the exit status, all 32 bits
// of it. The D2XX library is loaded at run time (LoadedD2xx).
#include "adapters/win32/LoadedD2xx.h"
#include "portfinder/StdConsole.h"
#include "portfinder/Zolnar.h"

int main(int argc, char** argv) {
  plumeta::portfinder::StdConsole console;
  plumeta::adapters::LoadedD2xx d2xx;
  if (!d2xx.Problem().empty()) console.Err("Zolnar: " + d2xx.Problem() + "\n");
  return plumeta::portfinder::RunZolnar(argc, argv, d2xx, console);
}
