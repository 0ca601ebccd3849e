#pragma once

#include <string_view>

#include "portfinder/Console.h"

namespace plumeta::portfinder {

// The process's own standard output and standard error; each text is flushed
// as soon as it is written.
class StdConsole final : public Console {
 public:
  void Out(std::string_view text) override;
  void Err(std::string_view text) override;
};

}  // namespace plumeta::portfinder
