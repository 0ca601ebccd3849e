// The type libraries' IDL: its key lines for every deliverable and host kit,
// one deliverable's whole text, and, where widl is installed, every library
// compiled into a type library and a header whose method tables follow the
// member tables' slot order.

#include "server/TypeLibraryIdl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "helpers/TempFolder.h"
#include "platform/HostInterfaceMembers.h"
#include "platform/SignatureHostMembers.h"

namespace plumeta::typelib {
namespace {

std::string U8(StringView text) { return ToUtf8(text); }

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Compares one edition's whole IDL text character for character, so any change in blank lines,
// indentation, attribute order or the opening comment line fails here. The tests below only look
// for fragments.
TEST(TypeLibraryIdl, TheSecondRevision2018LibraryInFull) {
  EXPECT_EQ(ServerLibraryIdl(editions::k2018_2),
            "// The type library of PlumetaZEVDevice2018_2, written from the member tables.\n"
            "import \"oaidl.idl\";\n"
            "import \"OrvoSigInterfaces.idl\";\n"
            "\n"
            "[\n"
            "  uuid(409CA3DF-512C-4D8F-9DB0-4314AB00FBCC),\n"
            "  version(1.0),\n"
            "  lcid(0x409)\n"
            "]\n"
            "library PlumetaZEV2\n"
            "{\n"
            "  importlib(\"stdole2.tlb\");\n"
            "  importlib(\"OrvoSigInterfaces.tlb\");\n"
            "\n"
            "  [\n"
            "    uuid(0D4B960F-5175-4938-AA60-056D1A547220),\n"
            "    hidden,\n"
            "    dual,\n"
            "    nonextensible,\n"
            "    oleautomation\n"
            "  ]\n"
            "  interface _PlumetaZEVDevice : IDispatch\n"
            "  {\n"
            "    [id(0x60030022)] HRESULT m_SignCaptureForm_RetriggerNewData();\n"
            "  };\n"
            "\n"
            "  [\n"
            "    uuid(04047B91-04DD-40C3-9810-4EB2D0CABF48)\n"
            "  ]\n"
            "  coclass PlumetaZEVDevice\n"
            "  {\n"
            "    [default] interface _PlumetaZEVDevice;\n"
            "    interface ISigDevice;\n"
            "  };\n"
            "};\n");
}

// The expected fragments are built from each edition's own fields, so every edition in
// editions::All() is checked against its own identifiers rather than against fixed text.
TEST(TypeLibraryIdl, EveryDeliverableHasItsIdentityAndImportsTheHostInterface) {
  for (const Edition* e : editions::All()) {
    SCOPED_TRACE(U8(e->deliverable));
    const std::string idl = ServerLibraryIdl(*e);
    const std::string cls = U8(e->class_name);
    // Each fragment contains its newlines and indentation, so it matches only if the attributes
    // come in exactly this order right before the declaration. The library's uuid, version and
    // lcid come directly before "library"; the default interface is hidden, dual, nonextensible
    // and oleautomation on IDispatch; the coclass names the default interface first and the host
    // interface second.
    for (const std::string& line :
         {"  uuid(" + U8(e->library_guid) + "),\n  version(1.0),\n  lcid(0x409)\n]\nlibrary " +
              U8(e->type_library),
          "import \"" + U8(e->host_kit_library) + ".idl\";",
          "importlib(\"" + U8(e->host_kit_library) + ".tlb\");",
          "    uuid(" + U8(e->default_interface_iid) +
              "),\n    hidden,\n    dual,\n    nonextensible,\n    oleautomation\n  ]\n  interface _" + cls +
              " : IDispatch",
          std::string("[id(0x60030022)] HRESULT m_SignCaptureForm_RetriggerNewData();"),
          "    uuid(" + U8(e->clsid) + ")\n  ]\n  coclass " + cls + "\n  {\n    [default] interface _" + cls +
              ";\n    interface " + U8(e->interface_name) + ";\n  };"}) {
      // On failure, prints the missing fragment and then the whole IDL so the two can be compared
      // by eye.
      EXPECT_TRUE(Contains(idl, line)) << line << "\n" << idl;
    }
    // The host interface is the host's: imported, never defined here.
    EXPECT_FALSE(Contains(idl, "interface " + U8(e->interface_name) + " :"));
  }
}

// A host kit's IDL declares ISignatureHost and the host interface, both dual and oleautomation on
// IDispatch, each with its own iid. The member lines below are searched one by one, so a line is
// found wherever it stands in the text.
TEST(TypeLibraryIdl, EveryHostKitDeclaresBothInterfacesWithTheirIdentifiersAndTypes) {
  for (const Edition* e : editions::All()) {
    SCOPED_TRACE(U8(e->deliverable));
    const std::string idl = HostKitLibraryIdl(*e);
    const std::string host = U8(e->interface_name);
    // TimeStamp has a propput and a propget line with the same dispatch id 0x6002000E, as a COM
    // property's accessors share one id.
    for (const std::string& line : {
             "  uuid(" + U8(e->host_library_guid) + "),\n  version(" + U8(e->host_library_version) +
                 ")\n]\nlibrary " + U8(e->host_kit_library) + "\n",
             "    uuid(" + U8(e->callback_iid) +
                 "),\n    dual,\n    oleautomation\n  ]\n  interface ISignatureHost : IDispatch",
             "    uuid(" + U8(e->interface_iid) + "),\n    dual,\n    oleautomation\n  ]\n  interface " +
                 host + " : IDispatch",
             std::string(
                 "[id(0x60020000)] HRESULT Initialize([in] ISignatureHost* SignatureHost, [out, retval] "
                 "VARIANT_BOOL* result);"),
             std::string(
                 "[id(0x60020005)] HRESULT GetSigData([in, out] long* DataType, [in] long ImageXSize, [in] "
                 "long ImageYSize, [out, retval] BSTR* result);"),
             std::string("[id(0x6002000A), propput] HRESULT DisplayContent([in] BSTR* RHS);"),
             std::string("[id(0x6002000E), propput] HRESULT TimeStamp([in] BSTR newTimeStamp);"),
             std::string("[id(0x6002000E), propget] HRESULT TimeStamp([out, retval] BSTR* result);"),
             std::string(
                 "[id(0x60020010), propget] HRESULT ActivelySigning([out, retval] VARIANT_BOOL* result);"),
             std::string(
                 "[id(0x60020011)] HRESULT DoCommand([in] BSTR FunctionName, [in] VARIANT Attachment1, [in] "
                 "VARIANT Attachment2, [in] VARIANT Attachment3, [out, retval] VARIANT* result);"),
             std::string("[id(0x60020002)] HRESULT NextSignature([out, retval] VARIANT* result);"),
             std::string("[id(0x60020003)] HRESULT PreviousSignature([out, retval] VARIANT* result);"),
             std::string(
                 "[id(0x60020005)] HRESULT PreviousSignatureEnabled([out, retval] VARIANT_BOOL* result);"),
             std::string("[id(0x60020007)] HRESULT DisplayClosing([in] VARIANT_BOOL closing);"),
         }) {
      EXPECT_TRUE(Contains(idl, line)) << line << "\n" << idl;
    }
  }
  // The host kits' own names where the host leaves them open.
  EXPECT_EQ(HostKitLibraryFile(editions::k2018), "OrvoSigInterfaces.tlb");
  EXPECT_EQ(HostKitLibraryFile(editions::k2015_2), "OrvoESigInterfaces2015.tlb");
  EXPECT_EQ(HostKitLibraryFile(editions::k2014), "OrvoESigInterfaces2014.tlb");
  EXPECT_EQ(HostKitIdlFile(editions::k2017), "OrvoESigInterfaces2016.idl");
}

// --- Compiled with widl.

bool WidlInstalled() { return std::system("command -v widl >/dev/null 2>&1") == 0; }

// Runs widl in `folder`; returns its output when it fails, and "" when it succeeds.
std::string Widl(const testing_support::TempFolder& folder, const std::string& arguments) {
  // The log name is relative. The command changes into the folder first, so the log lands there
  // and folder.Read(log) finds it.
  const std::string log = "widl.log";
  // "-I ." and "-L ." let widl find an imported .idl and an importlib'd .tlb in the same folder. A
  // host kit must therefore be compiled before any server library that imports it.
  const std::string command =
      "cd '" + folder.Path().string() + "' && widl -I . -L . " + arguments + " >" + log + " 2>&1";
  // std::system returns 0 when the shell command, here widl, exits with status 0.
  if (std::system(command.c_str()) == 0) return "";
  const std::string output = folder.Read(log);
  // A failure that left an empty log still gives a non-empty result, so the callers'
  // ASSERT_EQ(..., "") fails with a readable message.
  return output.empty() ? "widl failed: " + arguments : output;
}

// The methods of an interface's method table in a widl header, in slot order.
std::vector<std::string> MethodTable(const std::string& header, const std::string& interface) {
  // widl's C header writes each interface's method table as a struct named after the interface
  // plus "Vtbl". The text between these two markers is that table.
  const std::string begin = "typedef struct " + interface + "Vtbl {";
  const std::string end = "} " + interface + "Vtbl;";
  const auto from = header.find(begin);
  // The search for the end marker starts at from. If from is npos, find also returns npos, so the
  // check below covers a missing begin as well.
  const auto to = header.find(end, from);
  if (from == std::string::npos || to == std::string::npos) return {};
  const std::string table = header.substr(from, to - from);
  std::vector<std::string> methods;
  // Each table entry is a function pointer such as "HRESULT (STDMETHODCALLTYPE *QueryInterface)(",
  // and group 1 captures the name. sregex_iterator yields matches in text order, which is the slot
  // order.
  const std::regex method(R"(\(STDMETHODCALLTYPE \*(\w+)\))");
  for (auto m = std::sregex_iterator(table.begin(), table.end(), method); m != std::sregex_iterator(); ++m) {
    methods.push_back((*m)[1]);
  }
  return methods;
}

// IDispatch's seven methods, then the table's members as a header names them.
std::vector<std::string> ExpectedMethods(std::span<const members::Member> table) {
  // A dual interface's table begins with IUnknown's three methods and IDispatch's four, in this
  // order, before the interface's own members.
  std::vector<std::string> methods = {"QueryInterface", "AddRef",        "Release", "GetTypeInfoCount",
                                      "GetTypeInfo",    "GetIDsOfNames", "Invoke"};
  for (const members::Member& m : table) {
    // widl prefixes property accessors: a PropertyGet member TimeStamp appears as get_TimeStamp
    // and a PropertyPut as put_TimeStamp. Other kinds keep their bare name.
    const char* prefix = m.kind == members::Kind::PropertyGet   ? "get_"
                         : m.kind == members::Kind::PropertyPut ? "put_"
                                                                : "";
    methods.push_back(prefix + std::string(m.name));
  }
  return methods;
}

// The test is skipped, not failed, where widl is not on the PATH. All files share one temporary
// folder so that server libraries can import the kits compiled before them.
TEST(TypeLibraryIdl, WidlCompilesEveryLibraryWithTheMethodsInSlotOrder) {
  if (!WidlInstalled()) GTEST_SKIP() << "widl is not installed";
  testing_support::TempFolder folder;
  std::set<std::string> kits;
  for (const Edition* e : editions::All()) {
    SCOPED_TRACE(U8(e->deliverable));
    const std::string kit = U8(e->host_kit_library);
    // Several editions share a host kit. insert().second is true only the first time a kit name is
    // seen, so each kit is written, compiled and checked once.
    if (kits.insert(kit).second) {
      folder.Write(HostKitIdlFile(*e), HostKitLibraryIdl(*e));
      // The kit's .tlb must exist before the server libraries below are compiled, since their
      // importlib reads it from the folder.
      ASSERT_EQ(Widl(folder, "-t -o " + HostKitLibraryFile(*e) + " " + HostKitIdlFile(*e)), "");
      ASSERT_EQ(Widl(folder, "-h -o " + kit + ".h " + HostKitIdlFile(*e)), "");
      EXPECT_FALSE(folder.Read(HostKitLibraryFile(*e)).empty());
      const std::string header = folder.Read(kit + ".h");
      // Besides compiling, each table must list exactly the member table's entries in the same
      // order, so a reordered or missing member fails here.
      EXPECT_EQ(MethodTable(header, U8(e->interface_name)), ExpectedMethods(members::kHostInterface));
      EXPECT_EQ(MethodTable(header, "ISignatureHost"), ExpectedMethods(members::kSignatureHost));
    }
    const std::string name = U8(e->deliverable);
    folder.Write(name + ".idl", ServerLibraryIdl(*e));
    ASSERT_EQ(Widl(folder, "-t -o " + name + ".tlb " + name + ".idl"), "");
    ASSERT_EQ(Widl(folder, "-h -o " + name + ".h " + name + ".idl"), "");
    EXPECT_FALSE(folder.Read(name + ".tlb").empty());
    // The default interface is named "_" plus the class name, as in the coclass, and its table
    // must follow kDefaultInterface.
    EXPECT_EQ(MethodTable(folder.Read(name + ".h"), "_" + U8(e->class_name)),
              ExpectedMethods(members::kDefaultInterface));
  }
  // Exactly four distinct host kits occur among all editions, each compiled once above.
  EXPECT_EQ(kits.size(), 4u);
}

}  // namespace
}  // namespace plumeta::typelib
