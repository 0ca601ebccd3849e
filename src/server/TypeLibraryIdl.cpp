/*
 * Writes the IDL source text of the two type libraries from the member tables and an edition
 * record. ServerLibraryIdl and HostKitLibraryIdl build their text top-down from small string
 * helpers: Attributes writes a bracketed attribute block, Interface writes an IDispatch-derived
 * interface from a member span, and IdlMethod, IdlParam and IdlType turn each member into one
 * method line. The server library imports the host kit's IDL and compiled library under the names
 * HostKitIdlFile and HostKitLibraryFile give, so the host kit's text must be compiled first.
 */
#include "server/TypeLibraryIdl.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "platform/HostInterfaceMembers.h"
#include "platform/SignatureHostMembers.h"

namespace plumeta::typelib {
namespace {

using members::Kind;
using members::Member;
using members::Param;
using members::Pass;
using members::Type;

// The IDL type of an automation type; `object` is the interface an Object is.
std::string IdlType(Type type, std::string_view object) {
  // Object maps to the caller's interface name plus a pointer, so the same member tables can yield
  // IDispatch* or ISignatureHost*.
  switch (type) {
    case Type::Boolean:
      return "VARIANT_BOOL";
    case Type::Long:
      return "long";
    case Type::Single:
      return "float";
    case Type::Double:
      return "double";
    case Type::String:
      return "BSTR";
    case Type::Variant:
      return "VARIANT";
    case Type::Object:
      return std::string(object) + "*";
    case Type::Bytes:
      return "SAFEARRAY(unsigned char)";
    case Type::Void:
    // Void and SevenLongs have no IDL form here and fall through to "void".
    case Type::SevenLongs:
      break;
  }
  return "void";
}

// One parameter: by value [in]; by reference [in, out] and a pointer, but for
// a property put's value, which passes by reference and [in] alone.
std::string IdlParam(const Param& p, Kind kind, std::string_view object) {
  const std::string type = IdlType(p.type, object);
  // For example, a by-value Long named Count gives "[in] long Count".
  if (p.pass == Pass::In) return "[in] " + type + " " + std::string(p.name);
  // A by-reference Long named DataType gives "[in, out] long* DataType", or "[in] long* DataType"
  // in a property put.
  const char* direction = kind == Kind::PropertyPut ? "[in] " : "[in, out] ";
  return direction + type + "* " + std::string(p.name);
}

std::string Hex(std::int32_t id) {
  char text[16];
  // The cast keeps a negative dispatch id as its 32-bit pattern, so -4 becomes "0xFFFFFFFC"; ten
  // characters plus the terminator fit in 16.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(id));
  return text;
}

// One member: "[id(0x60020005)] HRESULT GetSigData([in, out] long* DataType, ...);".
std::string IdlMethod(const Member& m, std::string_view object) {
  std::string line = "    [id(" + Hex(m.dispid) + ")";
  if (m.kind == Kind::PropertyGet) line += ", propget";
  if (m.kind == Kind::PropertyPut) line += ", propput";
  line += "] HRESULT " + std::string(m.name) + "(";
  for (int i = 0; i < m.param_count; ++i) {
    if (i) line += ", ";
    line += IdlParam(m.params[static_cast<std::size_t>(i)], m.kind, object);
  }
  // A non-void result becomes a trailing [out, retval] pointer named result, preceded by a comma
  // only when parameters came before it.
  if (m.result != Type::Void) {
    if (m.param_count) line += ", ";
    line += "[out, retval] " + IdlType(m.result, object) + "* result";
  }
  return line + ");\n";
}

// Each attribute goes on its own line, two spaces deeper than the brackets, with commas between.
// For example, {"a", "b"} at indent "  " gives a bracket line, "    a,", "    b", and a closing
// bracket line at that indent.
std::string Attributes(std::initializer_list<std::string> attributes, std::string_view indent) {
  std::string text = std::string(indent) + "[\n";
  bool first = true;
  for (const std::string& a : attributes) {
    text += (first ? "" : ",\n") + std::string(indent) + "  " + a;
    first = false;
  }
  return text + "\n" + std::string(indent) + "]\n";
}

std::string Interface(std::string_view name, std::span<const Member> members, std::string_view object) {
  // Every interface written here derives from IDispatch, and its members keep the order of the
  // table span.
  std::string text = "  interface " + std::string(name) + " : IDispatch\n  {\n";
  for (const Member& m : members) text += IdlMethod(m, object);
  return text + "  };\n";
}

std::string Utf8(StringView text) { return ToUtf8(text); }

}  // namespace

std::string HostKitIdlFile(const Edition& e) { return Utf8(e.host_kit_library) + ".idl"; }
std::string HostKitLibraryFile(const Edition& e) { return Utf8(e.host_kit_library) + ".tlb"; }

std::string ServerLibraryIdl(const Edition& e) {
  const std::string default_interface = Utf8(e.default_interface);
  std::string idl = "// The type library of " + Utf8(e.deliverable) +
                    ", written from the member tables.\n"
                    "import \"oaidl.idl\";\n"
                    "import \"" +
                    HostKitIdlFile(e) + "\";\n\n";
  idl += Attributes({"uuid(" + Utf8(e.library_guid) + ")", "version(1.0)", "lcid(0x409)"}, "");
  idl += "library " + Utf8(e.type_library) + "\n{\n";
  idl += "  importlib(\"stdole2.tlb\");\n";
  // The host kit's compiled library is brought in so the coclass can list the host interface,
  // which this library does not define.
  idl += "  importlib(\"" + HostKitLibraryFile(e) + "\");\n\n";
  idl += Attributes(
      {"uuid(" + Utf8(e.default_interface_iid) + ")", "hidden", "dual", "nonextensible", "oleautomation"},
      "  ");
  // The default interface's Object members are written as plain IDispatch*.
  idl += Interface(default_interface, members::kDefaultInterface, "IDispatch");
  idl += "\n";
  idl += Attributes({"uuid(" + Utf8(e.clsid) + ")"}, "  ");
  idl += "  coclass " + Utf8(e.class_name) + "\n  {\n";
  idl += "    [default] interface " + default_interface + ";\n";
  idl += "    interface " + Utf8(e.interface_name) + ";\n";
  idl += "  };\n};\n";
  return idl;
}

std::string HostKitLibraryIdl(const Edition& e) {
  std::string idl = "// The host kit's type library " + Utf8(e.host_kit_library) + ": the host interface " +
                    Utf8(e.interface_name) +
                    " and the callback interface ISignatureHost, written from the member tables.\n"
                    "import \"oaidl.idl\";\n\n";
  idl += Attributes(
      {"uuid(" + Utf8(e.host_library_guid) + ")", "version(" + Utf8(e.host_library_version) + ")"}, "");
  idl += "library " + Utf8(e.host_kit_library) + "\n{\n";
  idl += "  importlib(\"stdole2.tlb\");\n\n";
  // ISignatureHost is written before the host interface, whose Object members are written as
  // ISignatureHost*, so they name an interface already declared.
  idl += Attributes({"uuid(" + Utf8(e.callback_iid) + ")", "dual", "oleautomation"}, "  ");
  idl += Interface("ISignatureHost", members::kSignatureHost, "IDispatch");
  idl += "\n";
  idl += Attributes({"uuid(" + Utf8(e.interface_iid) + ")", "dual", "oleautomation"}, "  ");
  idl += Interface(Utf8(e.interface_name), members::kHostInterface, "ISignatureHost");
  idl += "};\n";
  return idl;
}

}  // namespace plumeta::typelib
