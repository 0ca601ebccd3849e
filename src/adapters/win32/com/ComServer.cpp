/*
 * Runs the out-of-process COM server. Start loads the type library, takes each interface's
 * method-table type information and registers a multiple-use class object; Run then pumps messages
 * until Finish. Each CreateInstance creates a device through the object table under a fresh owner
 * and wraps its number in a ComDevice. The table's Created and Released events keep owners_ and
 * hosts_ in step. A repeating timer tells the table an owner left when its watched host stops
 * answering.
 */
#include "adapters/win32/com/ComServer.h"

#include <objbase.h>
#include <oleauto.h>

#include "adapters/win32/com/CallWaits.h"
#include "adapters/win32/com/ComDevice.h"
#include "adapters/win32/com/ComErrors.h"
#include "adapters/win32/com/ComGuid.h"
#include "device/PlumetaZEVDevice.h"

namespace plumeta::com {
namespace {

// A device object as the object table holds it.
class ServedDevice final : public server::ServedObject {
 public:
  explicit ServedDevice(std::shared_ptr<PlumetaZEVDevice> device) : device_(std::move(device)) {}
  // Termination requested by the table is passed straight to the device.
  void Terminate() override { device_->Terminate(); }
  PlumetaZEVDevice& device() const { return *device_; }

 private:
  const std::shared_ptr<PlumetaZEVDevice> device_;
};

// The method-table half of an interface's type information (a dual
// interface's dispatch half gives it as its implemented type -1).
ITypeInfo* MethodTableInfo(ITypeLib* library, const GUID& iid) {
  ITypeInfo* info = nullptr;
  if (!library || FAILED(library->GetTypeInfoOfGuid(iid, &info))) return nullptr;
  TYPEATTR* attributes = nullptr;
  if (FAILED(info->GetTypeAttr(&attributes))) return info;
  const bool dispatch_half = attributes->typekind == TKIND_DISPATCH;
  info->ReleaseTypeAttr(attributes);
  if (!dispatch_half) return info;
  HREFTYPE ref = 0;
  ITypeInfo* table = nullptr;
  // Implemented type -1 of the dispatch half is the interface half. If it cannot be reached, the
  // dispatch half is returned instead.
  if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) &&
      SUCCEEDED(info->GetRefTypeInfo(ref, &table))) {
    info->Release();
    return table;
  }
  return info;
}

}  // namespace

// The class object: creates device objects for every client (multiple use).
class ComServer::ClassObject final : public IClassFactory {
 public:
  explicit ClassObject(ComServer& server) : server_(&server) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Null after Detach, once the server has finished or is being destroyed.
    if (!server_) return CO_E_SERVER_STOPPING;
    return server_->CreateInstance(riid, out);
  }
  // The objects' lives keep the server running, not the client's lock.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
  // The server has ended: later creations fail.
  void Detach() { server_ = nullptr; }

 private:
  ~ClassObject() = default;
  ComServer* server_;
  ULONG references_ = 1;
};

ComServer::ComServer(const Edition& edition, Creator create, Options options)
    : edition_(edition),
      create_(std::move(create)),
      options_(options),
      table_(std::make_unique<server::ObjectTable>(
          timers_, static_cast<server::ObjectTableEvents&>(*this),
          server::ObjectTable::Options{options.activated, options.idle_exit_ms})) {}

ComServer::~ComServer() {
  // Revoked first so COM hands out no new creations; Detach then covers clients that still hold
  // the class object.
  if (cookie_) CoRevokeClassObject(cookie_);
  if (class_object_) {
    class_object_->Detach();
    class_object_->Release();
  }
  // Devices may still be held by frames above; the table lets go of its share.
  table_.reset();
  if (host_info_) host_info_->Release();
  if (default_info_) default_info_->Release();
  if (library_) library_->Release();
}

PlumetaZEVDevice& ComServer::DeviceOf(server::ServedObject& object) {
  return static_cast<ServedDevice&>(object).device();
}

HRESULT ComServer::Start(const wchar_t* module) {
  HRESULT hr = LoadTypeLibEx(module, REGKIND_NONE, &library_);
  if (FAILED(hr)) return hr;
  default_info_ = MethodTableInfo(library_, GuidOf(edition_.default_interface_iid));
  host_info_ = MethodTableInfo(library_, GuidOf(edition_.interface_iid));
  // Only the default interface's information is required; host_info_ may stay null.
  if (!default_info_) return TYPE_E_ELEMENTNOTFOUND;
  class_object_ = new ClassObject(*this);
  hr = CoRegisterClassObject(GuidOf(edition_.clsid), static_cast<IClassFactory*>(class_object_),
                             CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  if (FAILED(hr)) {
    // Cleared so that Finish and the destructor do not revoke a registration that never happened.
    cookie_ = 0;
    return hr;
  }
  table_->Start();
  ScheduleHostCheck();
  return S_OK;
}

void ComServer::Run() {
  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on error. Both end the loop, as does finished_.
  while (!finished_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

HRESULT ComServer::CreateInstance(REFIID riid, void** out) {
  // Each creation gets its own owner name, "client 1", "client 2" and so on, which no other
  // creation shares.
  const server::Owner owner = "client " + std::to_string(++next_owner_);
  std::uint64_t number = 0;
  try {
    number = table_->Create(owner, [this]() -> std::shared_ptr<server::ServedObject> {
      std::shared_ptr<PlumetaZEVDevice> device = create_();
      return device ? std::make_shared<ServedDevice>(std::move(device)) : nullptr;
    });
  } catch (const AutomationError& e) {
    // A refused creation after the table has finished is reported as the server stopping, not as
    // an automation error.
    if (e.Number() == err::kCannotCreateObject && table_->Finished()) return CO_E_SERVER_STOPPING;
    return ToFailedCall(e, L"PlumetaZEVDevice");
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
  ComDevice* device = new ComDevice(*this, number);
  const HRESULT hr = device->QueryInterface(riid, out);
  // The creation's own reference: the client's (when the interface was
  // there) is what keeps the object.
  device->Release();
  return hr;
}

void ComServer::LastReleased(std::uint64_t number) {
  hosts_.erase(number);
  table_->Release(number);
}

void ComServer::WatchHost(std::uint64_t number, std::weak_ptr<ComSignatureHost> host) {
  hosts_[number] = std::move(host);
}

void ComServer::Created(std::uint64_t number, const server::Owner& owner) { owners_[number] = owner; }

// Both maps forget the number once the table reports the object released.
void ComServer::Released(std::uint64_t number, bool) {
  owners_.erase(number);
  hosts_.erase(number);
}

void ComServer::Finish() {
  if (cookie_) {
    CoRevokeClassObject(cookie_);
    cookie_ = 0;
  }
  if (class_object_) class_object_->Detach();
  // finished_ stops both Run's loop and the host-check timer. The quit message wakes a GetMessageW
  // that is still waiting.
  finished_ = true;
  PostQuitMessage(0);
}

void ComServer::ScheduleHostCheck() {
  // A zero or negative interval turns host checks off. Otherwise each check re-arms the timer
  // until the server finishes.
  if (finished_ || options_.host_check_ms <= 0) return;
  timers_.CallAfter(options_.host_check_ms, [this] {
    CheckHosts();
    ScheduleHostCheck();
  });
}

void ComServer::CheckHosts() {
  // Only while the server waits for nothing: a host waited for answers, or its call fails.
  if (CallWaits::Depth() > 0) return;
  // Live hosts are copied out first because the loop below erases from hosts_. The shared pointers
  // also keep each host alive while Answers runs.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<ComSignatureHost>>> watched;
  for (const auto& [number, host] : hosts_) {
    if (auto live = host.lock()) watched.emplace_back(number, std::move(live));
  }
  for (const auto& [number, host] : watched) {
    if (host->Answers()) continue;
    const auto owner = owners_.find(number);
    // A host without a recorded owner is skipped and stays watched.
    if (owner == owners_.end()) continue;
    const server::Owner gone = owner->second;
    hosts_.erase(number);
    table_->OwnerLeft(gone);
  }
}

}  // namespace plumeta::com
