#pragma once

#include <string>
#include <string_view>

namespace plumeta::portfinder {

// The program's standard output and standard error.
class Console {
 public:
  virtual ~Console() = default;

  // Writes the text to standard output.
  virtual void Out(std::string_view text) = 0;
  // Writes the text to standard error.
  virtual void Err(std::string_view text) = 0;
};

#if defined(__GNUC__)
#define PLUMETA_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define PLUMETA_PRINTF_FORMAT(f, a)
#endif

// Returns the text that printf would write for the format and arguments.
std::string Format(const char* format, ...) PLUMETA_PRINTF_FORMAT(1, 2);

}  // namespace plumeta::portfinder
