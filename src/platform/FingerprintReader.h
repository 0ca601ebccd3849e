#pragma once

#include <cstdint>
#include <vector>

#include "automation/Dispatch.h"
#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta {

// The ProgID of the fingerprint reader component.
inline constexpr const char16_t* kFingerprintReaderProgId = u"Dactyq";

// The fingerprint reader component, reached late-bound by member name. A
// reader overrides the typed members below; any other name, and any call by
// dispatch id, raises error 438.
class FingerprintReader : public Dispatch {
 public:
  ~FingerprintReader() override = default;

  Variant InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) override;
  Variant InvokeById(DispId id, InvokeKind kind, std::vector<Variant>& args) override;

  // Returns a value that reads as True while a reader is connected.
  virtual Variant ConnectQuery() = 0;
  // Sets how the next SetWindowPos places the reader's capture window (1: its top-left corner).
  virtual void SetWindowPosMode(std::int16_t mode) = 0;
  // Places the reader's capture window at a point of the screen, in pixels.
  virtual void SetWindowPos(double x, double y) = 0;
  // Captures a fingerprint and returns the BMP file's bytes as a byte array;
  // a result without bytes (or no byte array at all) when nothing was captured.
  virtual Variant GetBmpBufferBytes() = 0;
};

}  // namespace plumeta
