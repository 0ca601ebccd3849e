#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/BusSignatureHost.h"
#include "adapters/qt/dbus/QtServerTimers.h"
#include "server/ObjectTable.h"

namespace plumeta {
class PlumetaZEVDevice;
}

namespace plumeta::bus {

// One server build on the bus: the class object at "/<ClassName>"
// ("<TypeLibrary>.ClassObject": `CreateInstance() -> o`, `CLSID() -> s`) and
// the device objects it creates at "/<ClassName>/<n>", all on the calling
// thread, which must run a Qt event loop.
//
// This layer translates messages and keeps the bus's own rules:
// - Only the connection that created a device object may call it, its
//   introspection included; any other gets org.freedesktop.DBus.Error.AccessDenied.
//   org.freedesktop.DBus.Peer answers anyone.
// - A call on a path that holds no object (never created, or released) fails
//   with automation error 91; arguments that do not match the signature with
//   13, an unknown member with 438 (see BusErrors).
// - A host callback waits as an apartment does (ApartmentCall).
// - It never logs a call's arguments.
// The objects' lives (numbering, calls that hold their object, the owner
// leaving, the last object, the idle exit, the lost connection) are the
// object table's (server/ObjectTable.h): the owner is the creating
// connection's unique name, and a connection that leaves the bus is an owner
// that leaves, and a bus connection found lost (it is looked at every few
// seconds) is a lost connection. When the table finishes, the server releases
// its bus name and emits Finished().
class DeviceServer : public QDBusVirtualObject, private server::ObjectTableEvents {
  Q_OBJECT

 public:
  // Runs the creation step of a new device object.
  using Creator = std::function<std::shared_ptr<PlumetaZEVDevice>()>;

  struct Options {
    // Whether the bus started this process (activation); only then does the idle time apply.
    bool activated = false;
    // How long an activated server waits for its first CreateInstance.
    int idle_exit_ms = 30000;
    // How long a host callback may take.
    int callback_timeout_ms = BusSignatureHost::kDefaultTimeoutMs;
    // Whether to take the bus name in Start (in-process tests may leave it).
    bool own_bus_name = true;
  };

  DeviceServer(QDBusConnection connection, const Edition& edition, Creator create, Options options);
  // Releases every remaining object (without Terminate).
  ~DeviceServer() override;

  // Exports the class object, watches for leaving connections and takes the
  // bus name. Returns false with the reason in `error` when any of them fails.
  bool Start(QString* error);

  const BusNames& Names() const { return names_; }
  // The number of live device objects.
  std::size_t ObjectCount() const { return table_->Count(); }
  // The device object at a path, or null (tests).
  std::shared_ptr<PlumetaZEVDevice> DeviceAt(const QString& path) const;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 signals:
  // A device object was created for a connection (its unique name).
  void ObjectCreated(const QString& path, const QString& owner);
  // A device object is gone: released by its owner, or ended because its owner left.
  void ObjectReleased(const QString& path, bool owner_left);
  // The object table has finished (the last object is gone, the idle time
  // passed or the connection is lost): the name is released.
  void Finished();

 private slots:
  void OnNameOwnerChanged(const QString& name, const QString& old_owner, const QString& new_owner);
  void OnLivenessCheck();

 private:
  void HandleClassObject(const QDBusMessage& message);
  void HandleDeviceObject(const QDBusMessage& message, std::uint64_t n);
  // Sends a reply to a call unless the caller asked for none.
  void Reply(const QDBusMessage& call, const QDBusMessage& reply);

  // What the object table tells this server.
  void Created(std::uint64_t number, const server::Owner& owner) override;
  void Released(std::uint64_t number, bool owner_left) override;
  void Finish() override;

  QDBusConnection connection_;
  BusNames names_;
  Creator create_;
  Options options_;
  bool registered_ = false;
  QtServerTimers timers_;
  std::unique_ptr<server::ObjectTable> table_;
  QTimer liveness_timer_;
};

}  // namespace plumeta::bus
