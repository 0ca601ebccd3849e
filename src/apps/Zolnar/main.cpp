// Zolnar: finds the COM port of the single device that matches the criteria of
// the command line and returns it as the exit status.
#include "LinkedD2xx.h"
#include "apps/Zolnar/LinuxExitStatus.h"
#include "portfinder/StdConsole.h"
#include "portfinder/Zolnar.h"

int main(int argc, char** argv) {
  plumeta::portfinder::StdConsole console;
  plumeta::portfinder::LinkedD2xx d2xx;
  const std::int32_t status = plumeta::portfinder::RunZolnar(argc, argv, d2xx, console);
  return plumeta::portfinder::LinuxExitStatus(status);
}
