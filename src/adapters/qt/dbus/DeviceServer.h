#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/BusSignatureHost.h"

namespace plumeta {
class PlumetaZEVDevice;
}

namespace plumeta::bus {

// One server build on the bus: the class object at "/<ClassName>"
// ("<TypeLibrary>.ClassObject": `CreateInstance() -> o`, `CLSID() -> s`) and
// the device objects it creates at "/<ClassName>/<n>" (n from 1, never
// reused), all on the calling thread, which must run a Qt event loop.
//
// Rules the server keeps:
// - Only the connection that created a device object may call it, its
//   introspection included; any other gets org.freedesktop.DBus.Error.AccessDenied.
// - When that connection leaves the bus, each of its objects is terminated (as
//   by `Terminate`) and released.
// - A call on a path that holds no object (never created, or released) fails
//   with automation error 91; arguments that do not match the signature with
//   13, an unknown member with 438 (see BusErrors).
// - When the last object is gone, the server releases its bus name, refuses
//   further CreateInstance calls (429) and emits Finished(). A server told it
//   was started by activation also finishes when no CreateInstance arrives
//   within the idle time.
// - A server whose bus connection is lost ends every object as if its owner had left.
// - It never logs a call's arguments.
class DeviceServer : public QDBusVirtualObject {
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
  std::size_t ObjectCount() const { return objects_.size(); }
  // The device object at a path, or null (tests).
  std::shared_ptr<PlumetaZEVDevice> DeviceAt(const QString& path) const;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 signals:
  // A device object was created for a connection (its unique name).
  void ObjectCreated(const QString& path, const QString& owner);
  // A device object is gone: released by its owner, or ended because its owner left.
  void ObjectReleased(const QString& path, bool owner_left);
  // The last object is gone (or the idle time passed): the name is released.
  void Finished();

 private slots:
  void OnNameOwnerChanged(const QString& name, const QString& old_owner, const QString& new_owner);
  void OnIdleTimeout();
  void OnLivenessCheck();

 private:
  struct Entry {
    std::shared_ptr<PlumetaZEVDevice> device;
    QString owner;
  };

  void HandleClassObject(const QDBusMessage& message);
  void HandleDeviceObject(const QDBusMessage& message, std::uint64_t n);
  void Release(std::uint64_t n, bool owner_left);
  void FinishIfEmpty();
  void Finish();
  // Sends a reply to a call unless the caller asked for none.
  void Reply(const QDBusMessage& call, const QDBusMessage& reply);

  QDBusConnection connection_;
  BusNames names_;
  Creator create_;
  Options options_;
  std::map<std::uint64_t, Entry> objects_;
  std::uint64_t last_number_ = 0;
  bool registered_ = false;
  bool finished_ = false;
  // Owners that left the bus while a creation step ran (it may wait in a box).
  std::set<QString> departed_;
  int creating_ = 0;
  QTimer idle_timer_;
  QTimer liveness_timer_;
};

}  // namespace plumeta::bus
