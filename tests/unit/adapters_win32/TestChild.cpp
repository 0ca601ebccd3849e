// A small Windows program the adapter tests start as a child process.
//   exit N       ends with the 32-bit exit code N
//   sleep        never ends by itself
//   args         writes its arguments, one per line, to %PLUMETA_TEST_OUT%
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string mode = argv[1];
  if (mode == "exit" && argc > 2) return static_cast<int>(std::strtoll(argv[2], nullptr, 10));
  if (mode == "sleep") {
    while (true) ::Sleep(INFINITE);
  }
  if (mode == "args") {
    std::FILE* out = std::fopen(std::getenv("PLUMETA_TEST_OUT"), "wb");
    if (!out) return 102;
    for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
  }
  return 101;
}
