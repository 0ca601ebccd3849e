/*
 * Implements the reader over one FileSystem path. File errors never leave these methods, each call
 * reads the file afresh, and window placement is only recorded for the getters.
 */
#include "pad/SimulatedFingerprintReader.h"

#include <utility>

#include "automation/AutomationError.h"
#include "automation/ByteArray.h"

namespace plumeta::fingerprint {

SimulatedFingerprintReader::SimulatedFingerprintReader(FileSystem& files, String bmp_path)
    : files_(files), bmp_path_(std::move(bmp_path)) {}

Variant SimulatedFingerprintReader::ConnectQuery() {
  try {
    return files_.FileExists(bmp_path_);
  } catch (const AutomationError&) {
    return false;
  }
}

void SimulatedFingerprintReader::SetWindowPosMode(std::int16_t mode) { window_pos_mode_ = mode; }

void SimulatedFingerprintReader::SetWindowPos(double x, double y) {
  window_x_ = x;
  window_y_ = y;
}

Variant SimulatedFingerprintReader::GetBmpBufferBytes() {
  // No finger on the reader: a capture without bytes.
  ByteArray nothing(std::vector<std::uint8_t>{});
  try {
    // The file may vanish between this check and the read; that read's error lands in the catch
    // below and also gives the empty array.
    if (!files_.FileExists(bmp_path_)) return nothing;
    return ByteArray(files_.ReadBytes(bmp_path_));
  } catch (const AutomationError&) {
    return nothing;
  }
}

}  // namespace plumeta::fingerprint
