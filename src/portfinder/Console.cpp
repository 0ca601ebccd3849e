/*
 * Formats printf-style text in two passes: vsnprintf with a null buffer measures the length, then
 * the copied argument list writes into a string one byte longer for the terminator.
 */
#include "portfinder/Console.h"

#include <cstdarg>
#include <cstdio>

namespace plumeta::portfinder {

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return text;
}

}  // namespace plumeta::portfinder
