/*
 * Dispatches late-bound calls by case-insensitive member name to the reader's typed virtuals,
 * converting arguments with CInt and CDbl and answering the setters with Empty.
 */
#include "platform/FingerprintReader.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace plumeta {

namespace {
const Variant& Arg(const std::vector<Variant>& args, std::size_t i) {
  // A call with too few arguments raises invalid procedure call instead of reading past the
  // vector.
  if (i >= args.size()) Raise(err::kInvalidProcedureCall);
  return args[i];
}
}  // namespace

Variant FingerprintReader::InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) {
  // Property puts are refused; every other invoke kind of a known name runs the method.
  if (kind == InvokeKind::PropertyPut) Raise(err::kNoSuchMember);
  if (EqualsIgnoreCase(name, u"ConnectQuery")) return ConnectQuery();
  if (EqualsIgnoreCase(name, u"GetBmpBufferBytes")) return GetBmpBufferBytes();
  if (EqualsIgnoreCase(name, u"SetWindowPosMode")) {
    SetWindowPosMode(CInt(Arg(args, 0)));
    return Empty{};
  }
  if (EqualsIgnoreCase(name, u"SetWindowPos")) {
    SetWindowPos(CDbl(Arg(args, 0)), CDbl(Arg(args, 1)));
    return Empty{};
  }
  Raise(err::kNoSuchMember);
}

Variant FingerprintReader::InvokeById(DispId, InvokeKind, std::vector<Variant>&) {
  Raise(err::kNoSuchMember);
}

}  // namespace plumeta
