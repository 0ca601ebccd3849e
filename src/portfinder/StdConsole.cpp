/*
 * Writes console text to the process's stdout or stderr and flushes after each write, so the two
 * streams appear in call order.
 */
#include "portfinder/StdConsole.h"

#include <cstdio>

namespace plumeta::portfinder {

namespace {

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void StdConsole::Out(std::string_view text) { Write(stdout, text); }

void StdConsole::Err(std::string_view text) { Write(stderr, text); }

}  // namespace plumeta::portfinder
