// Loads arbitrary bytes as a BMP file, saves it, frames it, turns it grey and
// saves again: nothing may read or write outside its blocks, and no save
// makes an array of a size the header merely claims. The first two
// bytes choose the frames (negative ones included), the rest is the file.

#include <cstdint>
#include <cstdlib>

#include "fakes/FakePlatform.h"
#include "support/Bitmap.h"
#include "support/GlobalVars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeta;
  if (size < 2) return 0;
  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"fuzz"};
  const auto horz = static_cast<std::int16_t>(static_cast<std::int8_t>(data[0]) / 4);
  const auto vert = static_cast<std::int16_t>(static_cast<std::int8_t>(data[1]) / 4);
  const ByteArray file(std::vector<std::uint8_t>(data + 2, data + size));

  Bitmap bmp(globals);
  bmp.LoadFromByteArray(file);
  const ByteArray saved = bmp.SaveToByteArray();
  // A save is never larger than the file and what the image holds (palette and rows come from the
  // file).
  if (saved.size() > 3 * file.size() + 54) std::abort();
  bmp.Pixel(0, 0);
  bmp.BrightnessAtPixel(1, 1);
  // Pixels without palette entry are reported one by one; keep the runs short.
  if (file.size() <= 4096) bmp.Histogram();

  Bitmap copy(globals);
  copy.LoadFromByteArray(saved);
  copy.AddFrame(255, horz, vert);
  copy.ConvertTo8BitGray();
  const ByteArray grey = copy.SaveToByteArray();

  if (grey.IsAllocated() && grey.size() != static_cast<std::size_t>(copy.FileSize())) std::abort();
  return 0;
}
