// Feeds any bytes to the signer script parser and its timeline: no crash, no
// endless loop, and a parsed script stays within the parser's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pad/SignerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using plumeta::pad::SignerScript;
  const SignerScript script =
      plumeta::pad::ParseSignerScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.Ok() && !script.steps.empty()) std::abort();
  if (script.steps.size() > SignerScript::kMaxSteps) std::abort();
  const auto timeline = plumeta::pad::ScriptTimeline(script.steps);
  for (const auto& action : timeline) {
    if (action.delay_ms < 0 || action.delay_ms > SignerScript::kMaxWaitMs) std::abort();
  }
  return 0;
}
