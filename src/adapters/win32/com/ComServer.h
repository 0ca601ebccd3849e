#pragma once

#include <oaidl.h>
#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "adapters/win32/com/ComSignatureHost.h"
#include "adapters/win32/com/Win32ServerTimers.h"
#include "server/ObjectTable.h"
#include "support/Edition.h"

namespace plumeta {
class PlumetaZEVDevice;
}

namespace plumeta::com {

// One server build as an out-of-process COM server, on the calling thread,
// which must be in a single-threaded apartment and run its message loop
// (Run): the class object (registered for multiple use) and the device
// objects it creates (ComDevice), with the early-bound host interface and the
// default interface, and IDispatch through the embedded type library.
//
// The objects' lives are the object table's (server/ObjectTable.h): every
// object is its own owner, since COM names no client. An object's last
// release releases it; a call holds its object (and the COM object holds
// itself) while it runs, so a release inside a callback frees nothing under
// the caller, and a later call finds no object (error 91). A host whose
// callback object no longer answers (its process ended; looked at every few
// seconds while the server waits for nothing) is an owner that left: its
// object is terminated and released. When the table finishes (the last object
// gone, or no creation within the idle time of a server started by COM), the
// class object is revoked and the message loop ends.
class ComServer : private server::ObjectTableEvents {
 public:
  // Runs the creation step of a new device object.
  using Creator = std::function<std::shared_ptr<PlumetaZEVDevice>()>;

  struct Options {
    // Whether COM started the process (-Embedding): only then does the idle time apply.
    bool activated = false;
    // How long a server started by COM waits for its first creation.
    int idle_exit_ms = 30000;
    // How long a host callback may take.
    int callback_timeout_ms = ComSignatureHost::kDefaultTimeoutMs;
    // How often the hosts' callback objects are looked at.
    int host_check_ms = 5000;
  };

  ComServer(const Edition& edition, Creator create, Options options);
  ~ComServer() override;
  ComServer(const ComServer&) = delete;
  ComServer& operator=(const ComServer&) = delete;

  // Loads the type library embedded in `module` (the program's own file)
  // and registers the class object. Returns the failure, or S_OK.
  HRESULT Start(const wchar_t* module);

  // Runs the apartment's message loop until the server is done.
  void Run();

  // The number of live device objects.
  std::size_t ObjectCount() const { return table_->Count(); }

  // --- For the device objects.
  const Edition& edition() const { return edition_; }
  int callback_timeout_ms() const { return options_.callback_timeout_ms; }
  // The object of a number for a call to hold, or null.
  std::shared_ptr<server::ServedObject> Hold(std::uint64_t number) const { return table_->Hold(number); }
  static PlumetaZEVDevice& DeviceOf(server::ServedObject& object);
  // The last COM reference of an object is gone.
  void LastReleased(std::uint64_t number);
  // The object's host callback object, looked at for a host that is gone.
  void WatchHost(std::uint64_t number, std::weak_ptr<ComSignatureHost> host);
  // The type information of the default interface and the host interface
  // (their method tables, for IDispatch).
  ITypeInfo* DefaultTypeInfo() const { return default_info_; }
  ITypeInfo* HostTypeInfo() const { return host_info_; }

  // Creates a device object and returns the interface asked for.
  HRESULT CreateInstance(REFIID riid, void** out);

 private:
  class ClassObject;

  void Created(std::uint64_t number, const server::Owner& owner) override;
  void Released(std::uint64_t number, bool owner_left) override;
  void Finish() override;
  void CheckHosts();
  void ScheduleHostCheck();

  const Edition& edition_;
  Creator create_;
  Options options_;
  Win32ServerTimers timers_;
  std::unique_ptr<server::ObjectTable> table_;
  std::uint64_t next_owner_ = 0;
  std::map<std::uint64_t, server::Owner> owners_;
  std::map<std::uint64_t, std::weak_ptr<ComSignatureHost>> hosts_;
  ITypeLib* library_ = nullptr;
  ITypeInfo* default_info_ = nullptr;
  ITypeInfo* host_info_ = nullptr;
  ClassObject* class_object_ = nullptr;
  DWORD cookie_ = 0;
  bool finished_ = false;
};

}  // namespace plumeta::com
