#pragma once

namespace plumeta {

// Returns the whole pixels nearest to a length in twips. Raises error 380 for
// a length the screen cannot take: not a number, beyond kMaxFormPixels either
// way, or (for a size) below 0.
int TwipsToPixels(double twips, double twips_per_pixel, bool size);

// A length the program set in twips and the window shows in whole pixels. It
// reads back the twips last set as long as the pixels are still the ones they
// gave, so that a saved placement reads back exactly; otherwise the pixels
// in twips.
class RememberedTwips {
 public:
  void Remember(double twips, double pixels) {
    twips_ = twips;
    pixels_ = pixels;
    set_ = true;
  }
  // Returns whether the twips last set still stand for these pixels.
  bool Holds(double pixels) const { return set_ && pixels == pixels_; }
  double Read(double pixels, double twips_per_pixel) const {
    return Holds(pixels) ? twips_ : pixels * twips_per_pixel;
  }

 private:
  double twips_ = 0;
  double pixels_ = 0;
  bool set_ = false;
};

}  // namespace plumeta
