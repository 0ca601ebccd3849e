/*
 * Runs the whole tool: it parses arguments, prints the library version unless silent, scans the
 * ports, prints a summary and turns the scan result into the exit status.
 */
#include "portfinder/Zolnar.h"

#include "portfinder/PortCriteria.h"
#include "portfinder/ScanPorts.h"

namespace plumeta::portfinder {

std::int32_t RunZolnar(int argc, char** argv, D2xx& d2xx, Console& console) {
  const CommandLine line = ParseCommandLine(argc, argv, console);
  // -h has already printed the usage text, so nothing is scanned.
  if (line.helpShown) return 0;
  const bool silent = line.SilentMode;

  if (!silent) {
    std::uint32_t version = 0;
    std::string versionText;
    if (d2xx.GetLibraryVersion(version) == D2XX_OK) versionText = VersionText(version);
    console.Out(Format("FTDI Library V%s\n", versionText.c_str()));
  }

  ScanCounts counts;
  const std::int32_t result = ScanPorts(d2xx, line.criteria, silent, console, counts);

  if (!silent) {
    // The plural follows the total, not the matching count.
    const char* plural = counts.total == 1 ? "" : "s";
    if (counts.matching > 0) {
      console.Out(
          Format("%d matching of %d total FTDI port%s\n", counts.matching, counts.total, plural));
      console.Out(Format("1st match is COM%d\n", counts.firstMatchPort));
    } else {
      console.Out(Format("No matching ports of %d total FTDI port%s\n", counts.total, plural));
    }
    if (counts.inaccessible > 0) {
      console.Out(Format("%d inaccessible open port%s.\n", counts.inaccessible,
                         counts.inaccessible > 1 ? "s" : ""));
    }
  }

  // A failure's negative status wins. Otherwise exactly one match exits with its port, for example
  // 7, while zero or several matches exit with 0.
  std::int32_t status = 0;
  if (result != 0) {
    status = result;
  } else if (counts.matching == 1) {
    status = counts.firstMatchPort;
  }
  if (!silent) console.Out(Format("Exit(%d)\n", status));
  return status;
}

}  // namespace plumeta::portfinder
