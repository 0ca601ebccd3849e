// Decodes arbitrary text (each input byte pair is one UTF-16 code unit) and
// checks that the fast decoder agrees with the step-by-step one, reports
// included; encodes the raw input and checks that it decodes back unchanged.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fakes/FakePlatform.h"
#include "support/Base64Funcs.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeta;
  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"fuzz"};
  globals.g_Log = std::make_shared<Log>(globals);

  // Mostly ASCII text: a byte below 0xF0 is one character; 0xF0 and up takes the next byte too.
  String text;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] >= 0xF0 && k + 1 < size) {
      text.push_back(static_cast<char16_t>(((data[k] & 0x0F) << 8) | data[k + 1]));
      ++k;
    } else {
      text.push_back(static_cast<char16_t>(data[k]));
    }
  }
  const ByteArray fast = Base64Decode(globals, text);
  // Bad text is reported group by group; compare the two ways on shorter texts only.
  if (text.size() <= 4096) {
    const auto fast_reports = fake.boxes.Texts();
    fake.boxes.boxes.clear();
    const ByteArray slow = Base64Funcs::DecodeStepByStep(globals, text);
    if (!(fast == slow) || fast_reports != fake.boxes.Texts()) std::abort();
  }

  fake.boxes.boxes.clear();
  const ByteArray bytes(std::vector<std::uint8_t>(data, data + size));
  const Variant encoded = Base64Encode(globals, bytes);
  const ByteArray back = Base64Decode(globals, std::get<String>(encoded));
  if (back.Bytes() != bytes.Bytes() || !fake.boxes.boxes.empty()) std::abort();
  return 0;
}
