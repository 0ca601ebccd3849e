/*
 * Builds the pad objects that callers ask for by ProgID, along with the shared state those objects
 * use. The constructor loads the virtual pad from the INI file once, passing a note when the file
 * is missing. It also parses a signer script given as text into a timeline, which is kept only
 * when the script is valid. Notes go to options_.notes, or into a stream that discards them.
 * CreateObject then routes each ProgID to a window-less control, a hosted control bound to the
 * shared device, the simulated fingerprint reader, the fallback factory, or an error.
 */
#include "pad/PadObjectFactory.h"

#include <algorithm>
#include <streambuf>

#include "automation/AutomationError.h"
#include "pad/SimulatedFingerprintReader.h"
#include "platform/FingerprintReader.h"

namespace plumeta::pad {
namespace {

// Accepts every character and stores none, so the constructor can write notes unconditionally when
// no notes stream is set.
class NullBuffer : public std::streambuf {
 public:
  // Returning c rather than EOF reports each write as successful, so the stream never sets badbit.
  int overflow(int c) override { return c; }
};

// The largest signer script read from a file.
constexpr std::streamsize kMaxScriptBytes = 4 * 1024 * 1024;

}  // namespace

void PadObjectFactory::Options::ReadSignerScript(std::istream& in, const std::string& name) {
  std::string text;
  if (in) {
    // Reading one byte past the limit shows whether the file is larger: a gcount of
    // kMaxScriptBytes + 1 fails the size check below.
    text.assign(static_cast<std::size_t>(kMaxScriptBytes) + 1, '\0');
    in.read(text.data(), kMaxScriptBytes + 1);
    // Trims the buffer to what was actually read.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  // An empty file reads nothing but reaches eof, so it is accepted as an empty script, which the
  // constructor then skips.
  if (!in.bad() && (in.gcount() > 0 || in.eof()) &&
      text.size() <= static_cast<std::size_t>(kMaxScriptBytes)) {
    signer_script = std::move(text);
    signer_script_name = name;
  } else if (notes != nullptr) {
    *notes << "Scrivex: the signer script " << name << " cannot be read; no signer plays\n";
  }
}

PadObjectFactory::PadObjectFactory(IniFile& ini, FileSystem& files, Clock& clock, ControlSeams seams,
                                   Options options)
    : files_(files), clock_(clock), seams_(std::move(seams)), options_(std::move(options)) {
  // null_stream points at a buffer local to the constructor, so notes must not be kept beyond it.
  NullBuffer null_buffer;
  std::ostream null_stream(&null_buffer);
  std::ostream& notes = options_.notes ? *options_.notes : null_stream;
  std::optional<std::string> missing;
  // missing is set only when the INI file does not exist; it carries the host path, or a
  // placeholder, into LoadAttachedPad's note.
  if (!files_.FileExists(FromUtf8(options_.ini_path))) {
    missing = options_.ini_host_path.empty() ? std::string("no host path known") : options_.ini_host_path;
  }
  device_ = std::make_shared<VirtualPadDevice>(LoadAttachedPad(ini, options_.ini_path, notes, missing));
  if (!options_.signer_script.empty()) {
    SignerScript script = ParseSignerScript(options_.signer_script);
    // On a parse error timeline_ stays empty, so SignerTimeline reports no signer.
    if (script.Ok()) {
      timeline_ = ScriptTimeline(script.steps);
    } else {
      notes << "Scrivex: signer script " << options_.signer_script_name << ": " << script.error
            << "; no signer plays\n";
    }
  }
}

PadObjectFactory::~PadObjectFactory() = default;

std::shared_ptr<ScrivexControl> PadObjectFactory::CreateWindowlessControl() {
  return std::make_shared<ScrivexControl>(files_, clock_, device_->Model(), nullptr, seams_);
}

std::shared_ptr<ScrivexControl> PadObjectFactory::CreateHostedControl() {
  auto control = std::make_shared<ScrivexControl>(files_, clock_, device_->Model(), device_, seams_);
  // The hook runs before the control is returned, so the platform has set up its window by the
  // time the caller holds the control.
  if (on_hosted_) on_hosted_(*control);
  return control;
}

ObjectRef PadObjectFactory::CreateObject(StringView prog_id) {
  if (EqualsIgnoreCase(prog_id, kPadProgIdRender) || EqualsIgnoreCase(prog_id, kPadProgIdExport)) {
    return CreateWindowlessControl();
  }
  if (EqualsIgnoreCase(prog_id, kPadHostedClass)) return CreateHostedControl();
  // Without a configured BMP, the fingerprint ProgID falls through to the fallback.
  if (EqualsIgnoreCase(prog_id, kFingerprintReaderProgId) && !options_.fingerprint_bmp.empty()) {
    return std::make_shared<fingerprint::SimulatedFingerprintReader>(files_,
                                                                     FromUtf8(options_.fingerprint_bmp));
  }
  if (options_.fallback) return options_.fallback->CreateObject(prog_id);
  // Reached only when no ProgID matched and no fallback is set.
  Raise(err::kCannotCreateObject);
}

}  // namespace plumeta::pad
