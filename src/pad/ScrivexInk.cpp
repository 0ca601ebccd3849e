// Our pad control: the ink and the keys (pen data, signature files, short key).
#include "automation/Conversions.h"
#include "ink/PenDataText.h"
#include "ink/ShortKey.h"
#include "ink/SigCrypto.h"
#include "ink/SigFile.h"
#include "pad/ScrivexControl.h"
#include "pad/ScrivexErrors.h"

namespace plumeta::pad {

// Empty ink gives an empty string without calling into ink. Otherwise mode 2 seals the pen data
// under key_ and any other mode encodes it with compression_mode_; ink failures become
// padErr::kPenData errors.
String ScrivexControl::SigString() {
  if (sig_.Empty()) return String();
  return InkCall(padErr::kPenData, u"the pen data cannot be written", [&] {
    if (encryption_mode_ == 2) return FromUtf8(ink::SealPenData(sig_, key_));
    return FromUtf8(ink::EncodePenData(sig_, compression_mode_));
  });
}

// An empty string clears the tablet instead of decoding. Otherwise the decode path follows
// encryption_mode_, so the text must have been written under the same mode and key that SigString
// used.
void ScrivexControl::SetSigString(const String& v) {
  if (v.empty()) {
    ClearTablet();
    return;
  }
  const std::string text = ToUtf8(v);
  Adopt(InkCall(padErr::kPenData, u"the pen data cannot be loaded", [&] {
    return encryption_mode_ == 2 ? ink::OpenPenData(text, key_) : ink::DecodePenData(text);
  }));
}

// Loaded ink without a logical size takes the control's current size, so later scaling never
// divides by a zero extent. The stroke flag and first tick reset, so the next pen point starts a
// new stroke and its own time origin.
void ScrivexControl::Adopt(ink::Signature loaded) {
  if (loaded.logical_width < 1) loaded.logical_width = logical_x_;
  if (loaded.logical_height < 1) loaded.logical_height = logical_y_;
  sig_ = std::move(loaded);
  in_stroke_ = false;
  first_tick_.reset();
  Changed();
}

void ScrivexControl::ClearTablet() {
  sig_ = ink::Signature{};
  sig_.logical_width = logical_x_;
  sig_.logical_height = logical_y_;
  in_stroke_ = false;
  first_tick_.reset();
  Changed();
}

// Both the text and the key built from it are kept; key_ feeds sealing, opening and both
// signature-file routines.
void ScrivexControl::SetKeyString(const String& v) {
  key_text_ = v;
  key_ = ink::SigKey::FromText(v);
}

void ScrivexControl::SetKey(const String& text) { SetKeyString(text); }

void ScrivexControl::SetEncryptionMode(std::int32_t v) {
  if (v != 0 && v != 2) Invalid(u"EncryptionMode takes 0 (plain) or 2 (encrypted under the key)");
  encryption_mode_ = v;
}

void ScrivexControl::SetSigCompressionMode(std::int32_t v) {
  if (v < 0) Invalid(u"SigCompressionMode cannot be negative");
  compression_mode_ = v;
}

String ScrivexControl::SigGetShortKey() { return ink::ShortKey(sig_); }

// The read is capped at kMaxSigFileBytes before parsing. A parse failure raises a kSigFile error
// through InkCall, so true is returned only after the ink has been adopted.
bool ScrivexControl::ImportSigFile(const String& path) {
  const std::vector<std::uint8_t> bytes = files_.ReadRegularFile(path, pad::kMaxSigFileBytes);
  Adopt(InkCall(padErr::kSigFile, u"the signature file cannot be read",
                [&] { return ink::ReadSigFile(bytes, key_); }));
  return true;
}

// The bytes are built in full before anything is written, so a failing MakeSigFile raises before
// the existing file is replaced.
bool ScrivexControl::ExportSigFile(const String& path) {
  const std::vector<std::uint8_t> bytes = InkCall(padErr::kSigFile, u"the signature file cannot be made",
                                                  [&] { return ink::MakeSigFile(sig_, key_); });
  files_.WriteBytes(path, bytes, WriteMode::kReplace);
  return true;
}

void ScrivexControl::SetAnnotationText(const String& v) {
  annotation_ = v;
  Changed();
}

}  // namespace plumeta::pad
