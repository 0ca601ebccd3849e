#pragma once

#include <cstdint>

#include "automation/Text.h"
#include "platform/FileSystem.h"
#include "platform/FingerprintReader.h"

namespace plumeta::fingerprint {

// A fingerprint reader without hardware: the finger is a BMP file. The reader
// counts as connected while that file exists, and every capture returns the
// file's bytes as they are at that moment. A missing or unreadable file gives
// a capture without bytes. The reader has no capture window; it only keeps
// where one would be placed.
class SimulatedFingerprintReader : public FingerprintReader {
 public:
  // A reader whose finger is the BMP file at `bmp_path` (a path of `files`).
  SimulatedFingerprintReader(FileSystem& files, String bmp_path);

  // True while the BMP file exists.
  Variant ConnectQuery() override;
  void SetWindowPosMode(std::int16_t mode) override;
  void SetWindowPos(double x, double y) override;
  // The BMP file's bytes; an allocated array without elements when there is no file to read.
  Variant GetBmpBufferBytes() override;

  // Where the capture window would stand, in screen pixels, and the mode of that placement.
  std::int16_t WindowPosMode() const { return window_pos_mode_; }
  double WindowX() const { return window_x_; }
  double WindowY() const { return window_y_; }

 private:
  FileSystem& files_;
  String bmp_path_;
  std::int16_t window_pos_mode_ = 0;
  double window_x_ = 0;
  double window_y_ = 0;
};

}  // namespace plumeta::fingerprint
