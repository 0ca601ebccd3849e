// Parses any bytes as a .reg hive; what parses must write back to a file that
// parses to the same hive, and writing that again gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/RegFile.h"

using plumeta::adapters::RegFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto first = RegFile::Parse(bytes, u"HKEY_LOCAL_MACHINE");
  if (!first.hive) {
    if (first.error.empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> written = first.hive->Serialize();
  const auto second = RegFile::Parse(
      std::string_view(reinterpret_cast<const char*>(written.data()), written.size()), u"HKEY_LOCAL_MACHINE");
  if (!second.hive) std::abort();
  if (second.hive->Serialize() != written) std::abort();
  const auto a = first.hive->Keys();
  const auto b = second.hive->Keys();
  if (a.size() != b.size()) std::abort();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto va = a[i]->Values();
    const auto vb = b[i]->Values();
    if (va.size() != vb.size()) std::abort();
    for (std::size_t v = 0; v < va.size(); ++v) {
      if (va[v]->type != vb[v]->type || va[v]->data != vb[v]->data) std::abort();
    }
  }
  return 0;
}
