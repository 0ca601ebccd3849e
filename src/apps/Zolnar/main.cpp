// Zolnar: finds the COM port of the single device that matches the criteria of
// the command line and returns it as the exit status.
#include <cstdio>

#include "LinkedD2xx.h"
#include "apps/Zolnar/LinuxExitStatus.h"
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
  plumeta::portfinder::LinkedD2xx d2xx;
  const std::int32_t status = plumeta::portfinder::RunZolnar(argc, argv, d2xx, console);
  return plumeta::portfinder::LinuxExitStatus(status);
}
