// Zolnar on Windows: finds the COM port of the single device that matches the
// criteria of the command line and returns it as the exit status, all 32 bits
// of it. The D2XX library is loaded at run time (LoadedD2xx).
#include <cstdio>

#include "adapters/win32/LoadedD2xx.h"
#include "portfinder/Console.h"
#include "portfinder/Zolnar.h"

namespace {

class StdConsole final : public plumeta::portfinder::Console {
 public:
  void Out(std::string_view text) override { Write(stdout, text); }
  void Err(std::string_view text) override { Write(stderr, text); }

 private:
  static void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
  }
};

}  // namespace

int main(int argc, char** argv) {
  StdConsole console;
  plumeta::adapters::LoadedD2xx d2xx;
  if (!d2xx.Problem().empty()) console.Err("Zolnar: " + d2xx.Problem() + "\n");
  return plumeta::portfinder::RunZolnar(argc, argv, d2xx, console);
}
