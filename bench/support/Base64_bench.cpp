// Base64 of 1 MiB, side by side with libsodium's encoder and decoder
// (original variant) as the reference.

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fakes/FakePlatform.h"
#include "support/Base64Funcs.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace {

using namespace plumeta;

// Every side works on 1 MiB. The encoded text is then 1,398,104 characters: 349,525 full groups
// plus one padded group for the byte left over.
constexpr std::size_t kBytes = 1 << 20;

// The seed is fixed at 42, so every run and every side work on the same bytes. Each 32-bit draw
// keeps only its low byte.
std::vector<std::uint8_t> RandomBytes() {
  std::vector<std::uint8_t> bytes(kBytes);
  std::mt19937 random(42);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Members are built in declaration order, so fake exists before globals takes its platform. The
// log is made in the body because it needs the finished globals.
struct World {
  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"bench"};
  World() { globals.g_Log = std::make_shared<Log>(globals); }
};

void BM_Base64Encode(benchmark::State& state) {
  World world;
  const ByteArray bytes(RandomBytes());
  for (auto _ : state) {
    Variant text = Base64Encode(world.globals, bytes);
    benchmark::DoNotOptimize(text);
  }
  // Throughput counts the raw binary bytes on all four sides, decode included, so each figure
  // compares directly with its libsodium counterpart.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Base64Encode);

void BM_SodiumBin2Base64(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = RandomBytes();
  // ENCODED_LEN also counts the terminating zero, so it is 1,398,105 here.
  const std::size_t length = sodium_base64_ENCODED_LEN(kBytes, sodium_base64_VARIANT_ORIGINAL);
  for (auto _ : state) {
    // A fresh buffer each round, so libsodium also pays for an output allocation, as the encoder
    // under test does when it returns a new value.
    std::string text(length, '\0');
    sodium_bin2base64(text.data(), length, bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_SodiumBin2Base64);

void BM_Base64Decode(benchmark::State& state) {
  World world;
  // The decode input is made once, by the encoder under test. std::get throws if the Variant holds
  // no String.
  const String text = std::get<String>(Base64Encode(world.globals, ByteArray(RandomBytes())));
  for (auto _ : state) {
    ByteArray bytes = Base64Decode(world.globals, text);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Base64Decode);

void BM_SodiumBase642Bin(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = RandomBytes();
  std::string text(sodium_base64_ENCODED_LEN(kBytes, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminator
  for (auto _ : state) {
    // A fresh 1 MiB output each round, matching the new ByteArray the decoder under test returns.
    std::vector<std::uint8_t> out(kBytes);
    std::size_t length = 0;
    sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr,
                      sodium_base64_VARIANT_ORIGINAL);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_SodiumBase642Bin);

}  // namespace

int main(int argc, char** argv) {
  // sodium_init returns a negative value on failure, and then no benchmark runs.
  if (sodium_init() < 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
