// The .reg store with a large hive: parsing and writing the file text of a
// hive of 10,000 values (in one key, or one per key among siblings), and one
// value written through the registry adapter into such a hive (lock, read,
// change, atomic replace). Reading and writing grow as n log n.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/RegFileRegistry.h"
#include "formats/RegFile.h"

namespace {

using namespace plumeta;
using plumeta::adapters::RegFile;

std::vector<std::uint8_t> Text(const std::string& s) {
  std::vector<std::uint8_t> out;
  for (char c : s) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// A hive of `values` values: all in one key, or one in each of as many sibling keys.
RegFile Hive(std::int64_t values, bool siblings) {
  RegFile hive(u"HKEY_LOCAL_MACHINE");
  const std::vector<String> settings{u"SOFTWARE", u"Tavex", u"Settings"};
  hive.CreateKey(settings);
  for (std::int64_t i = 0; i < values; ++i) {
    std::vector<String> path = settings;
    if (siblings) path.push_back(u"Key" + FromAscii(std::to_string(i)));
    hive.CreateKey(path);
    RegFile::SetValue(*hive.FindKey(path), u"Value" + FromAscii(std::to_string(i)), 1,
                      Text("text of value " + std::to_string(i)));
  }
  return hive;
}

void BM_RegFileParse(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Hive(state.range(0), state.range(1) != 0).Serialize();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    auto parsed = RegFile::Parse(text, u"HKEY_LOCAL_MACHINE");
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_RegFileParse)
    ->ArgNames({"values", "siblings"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_RegFileSerialize(benchmark::State& state) {
  const RegFile hive = Hive(state.range(0), state.range(1) != 0);
  for (auto _ : state) {
    auto bytes = hive.Serialize();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_RegFileSerialize)
    ->ArgNames({"values", "siblings"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// One value written through the adapter into a hive of 10,000 values.
void BM_RegistryWriteIntoLargeHive(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "plumeta-bench-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  {
    const auto bytes = Hive(state.range(0), state.range(1) != 0).Serialize();
    std::FILE* f = std::fopen((folder / "HKLM.reg").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  adapters::IconvCodePage codepage;
  adapters::RegFileRegistry registry(folder, codepage);
  RegKey key = 0;
  registry.OpenKey(kHkeyLocalMachine, "SOFTWARE\\Tavex\\Settings", key);
  int n = 0;
  for (auto _ : state) {
    const std::string value = std::to_string(n++);
    registry.WriteValue(key, "Counter", reg::kSz, std::vector<std::uint8_t>(value.begin(), value.end() + 1));
  }
  registry.CloseKey(key);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RegistryWriteIntoLargeHive)
    ->ArgNames({"values", "siblings"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
