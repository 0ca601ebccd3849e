#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/ByteArray.h"
#include "automation/Conversions.h"
#include "platform/FingerprintReader.h"

namespace plumeta::fakes {

// A fingerprint reader whose answers the test sets; records every call, e.g.
// "ConnectQuery", "SetWindowPosMode(1)", "SetWindowPos(606.5,-10)", "GetBmpBufferBytes".
class FakeFingerprintReader : public FingerprintReader {
 public:
  // What ConnectQuery answers.
  Variant connected = true;
  // What the next captures answer (the last one repeats); an allocated empty
  // array when none is set.
  std::vector<Variant> captures;

  std::vector<std::string> calls;

  Variant ConnectQuery() override {
    calls.push_back("ConnectQuery");
    return connected;
  }
  void SetWindowPosMode(std::int16_t mode) override {
    calls.push_back("SetWindowPosMode(" + std::to_string(mode) + ")");
  }
  void SetWindowPos(double x, double y) override {
    calls.push_back("SetWindowPos(" + ToUtf8(DoubleText(x)) + "," + ToUtf8(DoubleText(y)) + ")");
  }
  Variant GetBmpBufferBytes() override {
    calls.push_back("GetBmpBufferBytes");
    if (captures.empty()) return ByteArray(std::vector<std::uint8_t>{});
    Variant v = captures.front();
    if (captures.size() > 1) captures.erase(captures.begin());
    return v;
  }
};

}  // namespace plumeta::fakes
