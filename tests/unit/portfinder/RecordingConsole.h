/*
 * Console that keeps each Out and Err call as its own string, in order, so a test can compare the
 * joined text from out() or err() or count the separate writes.
 */
#pragma once

#include <string>
#include <vector>

#include "portfinder/Console.h"

namespace plumeta::portfinder {

// Keeps every write, in order.
class RecordingConsole final : public Console {
 public:
  void Out(std::string_view text) override { outWrites.emplace_back(text); }
  void Err(std::string_view text) override { errWrites.emplace_back(text); }

  std::string out() const { return Join(outWrites); }
  std::string err() const { return Join(errWrites); }

  std::vector<std::string> outWrites;
  std::vector<std::string> errWrites;

 private:
  static std::string Join(const std::vector<std::string>& writes) {
    std::string text;
    for (const auto& w : writes) text += w;
    return text;
  }
};

}  // namespace plumeta::portfinder
