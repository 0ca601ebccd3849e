// A small program the adapter tests start as a child process.
//   exit N                 ends with status N
//   signal                 ends by SIGKILL
//   sleep                  never ends by itself
//   args                   writes argv[0..] to $PLUMETA_TEST_OUT, one per line
//   stdin                  ends with 0 when standard input is at its end at
//   once regwrite ROOT P N      writes N values P0..P(N-1) to HKLM in ROOT's
//   registry
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/MachineRoot.h"
#include "adapters/posix/RegFileRegistry.h"

using namespace plumeta;

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string mode = argv[1];
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "signal") ::kill(::getpid(), SIGKILL);
  if (mode == "sleep") {
    while (true) ::pause();
  }
  if (mode == "args") {
    std::ofstream out(std::getenv("PLUMETA_TEST_OUT"), std::ios::binary);
    for (int i = 0; i < argc; ++i) out << argv[i] << '\n';
    return 0;
  }
  if (mode == "stdin") {
    char c;
    return ::read(0, &c, 1) == 0 ? 0 : 1;
  }
  if (mode == "regwrite" && argc > 4) {
    adapters::IconvCodePage codepage;
    adapters::RegFileRegistry registry(adapters::MachineRoot(argv[2]).RegistryFolder(), codepage);
    const int count = std::atoi(argv[4]);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
      RegKey key = 0;
      if (registry.CreateKey(kHkeyLocalMachine, "SOFTWARE\\\\Tavex\\\\Load", "0", key) != reg::kSuccess) {
        ++failures;
        continue;
      }
      const std::string name = std::string(argv[3]) + std::to_string(i);
      const std::string text = "value " + name;
      std::vector<std::uint8_t> data(text.begin(), text.end());
      data.push_back(0);
      if (registry.WriteValue(key, name, reg::kSz, data) != reg::kSuccess) ++failures;
      registry.CloseKey(key);
    }
    return failures == 0 ? 0 : 1;
  }
  return 101;
}
