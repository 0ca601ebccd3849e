// Loading and saving a 1702 x 360 8-bit BMP and turning a 512 x 512 32-bit
// image grey, each beside a memcpy of the same bytes as the floor.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "fakes/FakePlatform.h"
#include "support/Bitmap.h"
#include "support/GlobalVars.h"

namespace {

using namespace plumeta;

// Stores v little-endian, low byte first, which is how BMP header fields are laid out.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Builds a BMP file in memory: a 14-byte file header and a 40-byte info header (54 bytes
// together), then colours palette entries, then the rows.
std::vector<std::uint8_t> MakeBmp(std::int32_t width, std::int32_t height, std::int16_t bits,
                                  std::int32_t colours) {
  // Rows are padded to a multiple of 4 bytes. For 1702 x 8-bit that is (1702 + 3) / 4 * 4 = 1704;
  // for 512 x 32-bit it is 2048.
  const std::int32_t row = (width * (bits / 8) + 3) / 4 * 4;
  // Pixel data starts after the header and the 4-byte palette entries: 54 + 4 * 256 = 1078 for the
  // fingerprint, and 54 for the image without a palette.
  const std::int32_t offset = 54 + 4 * colours;
  std::vector<std::uint8_t> b(static_cast<std::size_t>(offset + row * height));
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  // Planes go at 26 and the bit count at 28. Every field not written here stays zero, compression
  // among them.
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bits);
  Put32(b, 34, static_cast<std::uint32_t>(row * height));
  Put32(b, 46, static_cast<std::uint32_t>(colours));
  // Palette and pixels are filled with k * 31 cut to a byte. Since 31 is odd, each run of 256
  // bytes holds every byte value.
  for (std::size_t k = 54; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>(k * 31);
  return b;
}

struct World {
  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"bench"};
};

// Built on the first call and shared by the three fingerprint benchmarks: 1078 + 1704 * 360 =
// 614,518 bytes.
const std::vector<std::uint8_t>& Fingerprint() {
  static const std::vector<std::uint8_t> file = MakeBmp(1702, 360, 8, 256);
  return file;
}

void BM_BmpLoad(benchmark::State& state) {
  World world;
  const ByteArray file(Fingerprint());
  Bitmap bmp(world.globals);
  for (auto _ : state) {
    // Each round loads into the same Bitmap, so the time includes replacing what the previous
    // round loaded.
    bmp.LoadFromByteArray(file);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_BmpLoad);

void BM_BmpSave(benchmark::State& state) {
  World world;
  Bitmap bmp(world.globals);
  bmp.LoadFromByteArray(ByteArray(Fingerprint()));
  for (auto _ : state) {
    ByteArray saved = bmp.SaveToByteArray();
    benchmark::DoNotOptimize(saved);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Fingerprint().size()));
}
BENCHMARK(BM_BmpSave);

// Copying the same 614,518 bytes gives the floor that load and save are judged against.
void BM_BmpMemcpyFloor(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = Fingerprint();
  std::vector<std::uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_BmpMemcpyFloor);

void BM_ConvertTo8BitGray(benchmark::State& state) {
  World world;
  const ByteArray file(MakeBmp(512, 512, 32, 0));
  Bitmap bmp(world.globals);
  for (auto _ : state) {
    // The load stays outside the timing so only the conversion counts, and reloading hands every
    // call the 32-bit image again.
    state.PauseTiming();
    bmp.LoadFromByteArray(file);
    state.ResumeTiming();
    bmp.ConvertTo8BitGray();
    benchmark::ClobberMemory();
  }
  // Counts the 32-bit pixel bytes (1 MiB), not the file with its header.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 512 * 512 * 4));
}
BENCHMARK(BM_ConvertTo8BitGray);

void BM_GrayMemcpyFloor(benchmark::State& state) {
  const std::vector<std::uint8_t> file = MakeBmp(512, 512, 32, 0);
  std::vector<std::uint8_t> copy(512 * 512 * 4);
  for (auto _ : state) {
    // Skips the 54-byte header and copies exactly the pixel bytes the conversion reads.
    std::memcpy(copy.data(), file.data() + 54, copy.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * copy.size()));
}
BENCHMARK(BM_GrayMemcpyFloor);

}  // namespace

BENCHMARK_MAIN();
