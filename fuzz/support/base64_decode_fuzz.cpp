// Decodes arbitrary text (each input byte pair is one UTF-16 code unit) and
// checks that the fast decoder agrees with the step-by-step one, reports
// included; encodes the raw input, checks the text against the plain reference
// encoder (and the group encoders this processor runs, each on its own) and
// that it decodes back unchanged.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fakes/FakePlatform.h"
#include "helpers/Base64Reference.h"
#include "support/Base64Funcs.h"
#include "support/Base64Groups.h"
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
  const String reference = testing_support::ReferenceBase64(data, size);
  if (std::get<String>(encoded) != reference) std::abort();
  for (base64::GroupEncoder encoder :
       {base64::GroupEncoder::kPlain, base64::GroupEncoder::kVector256, base64::GroupEncoder::kVector512}) {
    if (!base64::CanRun(encoder)) continue;
    String groups(size / 3 * 4, u'#');
    base64::EncodeGroups(data, size / 3, groups.data(), encoder);
    if (reference.compare(0, groups.size(), groups) != 0) std::abort();
  }
  const ByteArray back = Base64Decode(globals, std::get<String>(encoded));
  if (back.Bytes() != bytes.Bytes() || !fake.boxes.boxes.empty()) std::abort();
  return 0;
}
