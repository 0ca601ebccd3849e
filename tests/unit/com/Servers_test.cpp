// The eight servers under COM: each registers, is created by ProgID and by
// CLSID, shows its identifiers in its registered type library, answers
// through both interfaces (early-bound by slot and late-bound by name),
// ends with its last object and unregisters, leaving no key of its own and
// the host's interface keys as they were.

#include <gtest/gtest.h>
#include <ole2.h>

#include "ComRig.h"
#include "adapters/win32/com/ComGuid.h"
#include "adapters/win32/com/ComInterfaces.h"
#include "platform/HostInterfaceMembers.h"

namespace plumeta::testing_support {
namespace {

using com::Braced;
using com::GuidOf;

// Returns the documented name of the type itself (MEMBERID_NIL) or of one member when `id` is
// given. It returns an empty string when GetDocumentation fails, so a lookup that goes wrong shows
// up as a failed comparison rather than a crash. The BSTR is copied by its own length and then
// freed.
std::wstring NameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  BSTR name = nullptr;
  if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr))) return L"";
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

// The method-table half of a dual interface.
ITypeInfo* MethodTable(ITypeInfo* info) {
  // Index -1 asks a dual interface's dispatch view for its method-table view. On success, the
  // caller's reference to the dispatch view is released and replaced by the table's, so the caller
  // always ends up holding exactly one reference. On failure, the same info comes back unchanged.
  HREFTYPE ref = 0;
  ITypeInfo* table = nullptr;
  if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) &&
      SUCCEEDED(info->GetRefTypeInfo(ref, &table))) {
    info->Release();
    return table;
  }
  return info;
}

// The registered type library's identifiers against the edition record and the member tables.
void CheckTypeLibrary(const Edition& e) {
  ITypeLib* library = nullptr;
  // Loading through the registry checks the registration as well as the file: version 1.0, LCID
  // 0x409.
  ASSERT_EQ(LoadRegTypeLib(GuidOf(e.library_guid), 1, 0, 0x409, &library), S_OK);
  BSTR name = nullptr;
  // Index -1 names the library itself rather than one of its types.
  library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::wstring(name, SysStringLen(name)), Wide(e.type_library));
  SysFreeString(name);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x409u);
  library->ReleaseTLibAttr(attributes);

  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(GuidOf(e.clsid), &coclass), S_OK);
  EXPECT_EQ(NameOf(coclass), Wide(e.class_name));
  TYPEATTR* class_attributes = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&class_attributes), S_OK);
  EXPECT_EQ(class_attributes->typekind, TKIND_COCLASS);
  // The loop below walks exactly two implemented types. If there are fewer, GetImplTypeFlags fails
  // and the ASSERT ends the check.
  EXPECT_EQ(class_attributes->cImplTypes, 2);
  coclass->ReleaseTypeAttr(class_attributes);
  bool saw_default = false;
  bool saw_host = false;
  for (UINT i = 0; i < 2; ++i) {
    INT flags = 0;
    HREFTYPE ref = 0;
    ITypeInfo* implemented = nullptr;
    ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
    ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, &implemented), S_OK);
    TYPEATTR* a = nullptr;
    implemented->GetTypeAttr(&a);
    // Whichever entry carries the default flag is treated as the default interface, and the other
    // as the host interface. The check after the loop needs both, so two defaults or two
    // non-defaults fail.
    if (flags & IMPLTYPEFLAG_FDEFAULT) {
      saw_default = true;
      EXPECT_EQ(NameOf(implemented), Wide(e.default_interface));
      EXPECT_TRUE(IsEqualGUID(a->guid, GuidOf(e.default_interface_iid)));
      EXPECT_TRUE(a->wTypeFlags & TYPEFLAG_FHIDDEN) << "the default interface is hidden";
      EXPECT_TRUE(a->wTypeFlags & TYPEFLAG_FDUAL);
    } else {
      saw_host = true;
      EXPECT_EQ(NameOf(implemented), Wide(e.interface_name));
      EXPECT_TRUE(IsEqualGUID(a->guid, GuidOf(e.interface_iid)));
      EXPECT_FALSE(a->wTypeFlags & TYPEFLAG_FHIDDEN);
    }
    implemented->ReleaseTypeAttr(a);
    implemented->Release();
  }
  EXPECT_TRUE(saw_default && saw_host);
  coclass->Release();

  // The default interface: its one method at its dispatch id, in the first slot after IDispatch's.
  ITypeInfo* default_info = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(GuidOf(e.default_interface_iid), &default_info), S_OK);
  // oVft is only a method-table byte offset in the table view, so the dispatch view is swapped for
  // it before the slot checks.
  default_info = MethodTable(default_info);
  FUNCDESC* f = nullptr;
  ASSERT_EQ(default_info->GetFuncDesc(0, &f), S_OK);
  EXPECT_EQ(f->memid, 0x60030022);
  // Slots 0 to 6 belong to IUnknown (3) and IDispatch (4), so the first own method sits at slot 7.
  // On 64-bit that is 7 * 8 = 56 bytes.
  EXPECT_EQ(f->oVft, 7 * static_cast<SHORT>(sizeof(void*)));
  EXPECT_EQ(NameOf(default_info, f->memid), L"m_SignCaptureForm_RetriggerNewData");
  default_info->ReleaseFuncDesc(f);
  default_info->Release();

  // The host interface: every member at its slot and dispatch id.
  ITypeInfo* host_info = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(GuidOf(e.interface_iid), &host_info), S_OK);
  host_info = MethodTable(host_info);
  TYPEATTR* host_attributes = nullptr;
  host_info->GetTypeAttr(&host_attributes);
  // The loop below pairs function index i with members::kHostInterface[i], so the member table
  // must list members in the library's own function order.
  EXPECT_EQ(host_attributes->cFuncs, 19);
  host_info->ReleaseTypeAttr(host_attributes);
  for (UINT i = 0; i < 19; ++i) {
    const members::Member& m = members::kHostInterface[i];
    SCOPED_TRACE(std::string(m.cpp_name));
    FUNCDESC* d = nullptr;
    ASSERT_EQ(host_info->GetFuncDesc(i, &d), S_OK);
    EXPECT_EQ(d->memid, m.dispid);
    // m.slot counts from one. A member with slot 1 must sit at index 7, the first after
    // IDispatch's seven.
    EXPECT_EQ(d->oVft / static_cast<SHORT>(sizeof(void*)), 6 + m.slot);
    EXPECT_EQ(NameOf(host_info, d->memid), std::wstring(m.name.begin(), m.name.end()));
    // Any kind other than the two property kinds is expected to be a plain method.
    const INVOKEKIND kind = m.kind == members::Kind::PropertyGet   ? INVOKE_PROPERTYGET
                            : m.kind == members::Kind::PropertyPut ? INVOKE_PROPERTYPUT
                                                                   : INVOKE_FUNC;
    EXPECT_EQ(d->invkind, kind);
    if (m.cpp_name == "GetSigData") {
      // DataType passes by reference and comes back.
      EXPECT_EQ(d->lprgelemdescParam[0].tdesc.vt, VT_PTR);
      // Both flags must be set together. Masking with both and comparing to both rejects in-only
      // and out-only.
      EXPECT_EQ(d->lprgelemdescParam[0].paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT),
                PARAMFLAG_FIN | PARAMFLAG_FOUT);
    }
    if (m.cpp_name == "SetDisplayContent") {
      // The put's value passes by reference, in only.
      EXPECT_EQ(d->lprgelemdescParam[0].tdesc.vt, VT_PTR);
      // lptdesc is the pointed-to type, so this checks a BSTR behind the pointer.
      EXPECT_EQ(d->lprgelemdescParam[0].tdesc.lptdesc->vt, VT_BSTR);
      EXPECT_EQ(d->lprgelemdescParam[0].paramdesc.wParamFlags & PARAMFLAG_FOUT, 0);
    }
    host_info->ReleaseFuncDesc(d);
  }
  host_info->Release();
  library->Release();
}

// Calls through both interfaces of one object: early-bound by slot and late-bound by name.
void CheckCalls(IDispatch* object, const Edition& e) {
  // The object is reached through a raw vtable layout, so this call exercises early binding by
  // slot with no IDispatch involved.
  com::IDefaultInterfaceSlots* default_interface = nullptr;
  ASSERT_EQ(
      object->QueryInterface(GuidOf(e.default_interface_iid), reinterpret_cast<void**>(&default_interface)),
      S_OK);
  EXPECT_EQ(default_interface->m_SignCaptureForm_RetriggerNewData(), S_OK);
  OLECHAR* retrigger = const_cast<OLECHAR*>(L"m_SignCaptureForm_RetriggerNewData");
  DISPID id = 0;
  // The name is resolved to its dispatch id first. It is then invoked with no arguments and null
  // result, exception and argument-error pointers, which is late binding through the same
  // interface.
  ASSERT_EQ(default_interface->GetIDsOfNames(IID_NULL, &retrigger, 1, 0x409, &id), S_OK);
  EXPECT_EQ(id, 0x60030022);
  DISPPARAMS none{};
  EXPECT_EQ(default_interface->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            S_OK);
  default_interface->Release();

  com::IHostInterfaceSlots* host = nullptr;
  ASSERT_EQ(object->QueryInterface(GuidOf(e.interface_iid), reinterpret_cast<void**>(&host)), S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  // Initialize is given no callback object. `ok` receives the answer, which is not checked.
  EXPECT_EQ(host->Initialize(nullptr, &ok), S_OK);
  EXPECT_EQ(host->AcceptsDisplayContent(&ok), S_OK);
  // The value put here is read back twice: early-bound through TimeStamp, and late-bound through
  // Invoke with DISPATCH_PROPERTYGET.
  BSTR stamp = SysAllocString(L"2026-12-14 13:01");
  EXPECT_EQ(host->SetTimeStamp(stamp), S_OK);
  SysFreeString(stamp);
  BSTR back = nullptr;
  EXPECT_EQ(host->TimeStamp(&back), S_OK);
  EXPECT_EQ(std::wstring(back, SysStringLen(back)), L"2026-12-14 13:01");
  SysFreeString(back);
  // A by-reference Long comes back changed: DataType 0 is 1.
  LONG data_type = 0;
  BSTR data = nullptr;
  // `data` receives a BSTR that the caller owns, so it is freed even though it is not inspected.
  EXPECT_EQ(host->GetSigData(&data_type, 600, 200, &data), S_OK);
  EXPECT_EQ(data_type, 1);
  SysFreeString(data);
  // The host interface late-bound through its own IDispatch.
  OLECHAR* time_stamp = const_cast<OLECHAR*>(L"TimeStamp");
  ASSERT_EQ(host->GetIDsOfNames(IID_NULL, &time_stamp, 1, 0x409, &id), S_OK);
  EXPECT_EQ(id, 0x6002000E);
  VARIANT result;
  VariantInit(&result);
  // A property get returns its value in `result`. VariantClear then frees the BSTR it holds.
  EXPECT_EQ(host->Invoke(id, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_BSTR);
  if (result.vt == VT_BSTR) {
    EXPECT_EQ(std::wstring(result.bstrVal, SysStringLen(result.bstrVal)), L"2026-12-14 13:01");
  }
  VariantClear(&result);
  // Terminate runs before the interface is released, so each object is ended before its last
  // reference goes.
  EXPECT_EQ(host->Terminate(), S_OK);
  host->Release();
}

class ServersTest : public ::testing::TestWithParam<const Edition*> {};

TEST_P(ServersTest, RegistersServesByProgIdAndClsidAndUnregisters) {
  const Edition& e = *GetParam();
  const std::wstring program = ServerProgram(e);
  const std::wstring file_name = Wide(e.deliverable) + L".exe";
  const std::wstring host_interface_key = L"Interface\\" + Braced(e.interface_iid);
  const std::wstring callback_key = L"Interface\\" + Braced(e.callback_iid);
  // The snapshots are taken before registration so they can be compared after both /regserver and
  // /unregserver. An empty snapshot means the host kit that ComEnvironment registers is missing.
  const auto host_interface_before = ClassesTree(host_interface_key);
  const auto callback_before = ClassesTree(callback_key);
  ASSERT_FALSE(host_interface_before.empty()) << "the host kit is registered";

  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /regserver"), 0);
  const std::wstring class_key = L"CLSID\\" + Braced(e.clsid);
  // ClassesTree values read "<type>:<data>", where type 1 is REG_SZ. The key "|" is the top key's
  // default value. LocalServer32 holds the path in quotes, while the type library's win64 entries
  // below hold it bare.
  EXPECT_EQ(ClassesTree(class_key + L"\\LocalServer32")[L"|"], L"1:\"" + program + L"\"");
  EXPECT_EQ(ClassesTree(class_key + L"\\ProgID")[L"|"], L"1:" + Wide(e.prog_id));
  // The class key's AppID value is expected to equal the CLSID itself.
  EXPECT_EQ(ClassesTree(class_key)[L"|AppID"], L"1:" + Braced(e.clsid));
  EXPECT_TRUE(ClassesKeyExists(L"AppID\\" + Braced(e.clsid)));
  const std::wstring version_key = L"TypeLib\\" + Braced(e.library_guid) + L"\\1.0";
  // The library must be registered under both the 0x409 locale and the neutral locale 0.
  EXPECT_EQ(ClassesTree(version_key + L"\\409\\win64")[L"|"], L"1:" + program);
  EXPECT_EQ(ClassesTree(version_key + L"\\0\\win64")[L"|"], L"1:" + program);
  // The host's interfaces are not the server's to register.
  EXPECT_EQ(ClassesTree(host_interface_key), host_interface_before);
  EXPECT_EQ(ClassesTree(callback_key), callback_before);

  CheckTypeLibrary(e);

  // The ProgID is resolved to a CLSID first, so the second creation reaches the class by ProgID
  // and the first by CLSID.
  CLSID by_prog_id = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(Wide(e.prog_id).c_str(), &by_prog_id), S_OK);
  EXPECT_TRUE(IsEqualGUID(by_prog_id, GuidOf(e.clsid)));
  IDispatch* first = nullptr;
  ASSERT_EQ(CoCreateInstance(GuidOf(e.clsid), nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&first)),
            S_OK);
  IDispatch* second = nullptr;
  ASSERT_EQ(CoCreateInstance(by_prog_id, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&second)),
            S_OK);
  EXPECT_EQ(ProcessCount(file_name), 1) << "one server serves both objects";
  CheckCalls(first, e);
  CheckCalls(second, e);
  first->Release();
  // One object is still held, so the server process must stay alive.
  EXPECT_EQ(ProcessCount(file_name), 1) << "an object is left";
  second->Release();
  // WaitUntilNoProcess polls for up to 15 s, since the server exits on its own after the last
  // release.
  EXPECT_TRUE(WaitUntilNoProcess(file_name, 15000)) << "the last release ends the server";

  ASSERT_EQ(RunProgram(L"\"" + program + L"\" /unregserver"), 0);
  // Every key the server owns must be gone, including the AppID keyed by its executable's file
  // name.
  for (const std::wstring& key : {class_key, Wide(e.prog_id), L"TypeLib\\" + Braced(e.library_guid),
                                  L"Interface\\" + Braced(e.default_interface_iid),
                                  L"AppID\\" + Braced(e.clsid), L"AppID\\" + file_name}) {
    EXPECT_FALSE(ClassesKeyExists(key)) << ToUtf8(String(key.begin(), key.end()));
  }
  // Unregistering must leave the host kit's interface keys exactly as they were before
  // registration.
  EXPECT_EQ(ClassesTree(host_interface_key), host_interface_before);
  EXPECT_EQ(ClassesTree(callback_key), callback_before);
}

// One run per edition. Each test name comes from the edition's deliverable, and gtest requires
// those names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, ServersTest,
                         ::testing::ValuesIn(editions::All().begin(), editions::All().end()),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           return ToUtf8(info.param->deliverable);
                         });

}  // namespace
}  // namespace plumeta::testing_support
