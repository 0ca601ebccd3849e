/*
 * Exports a class object and numbered device objects on one D-Bus connection as a virtual object,
 * keeping the devices in a server::ObjectTable keyed by number and owning connection.
 * CreateInstance on the class object makes a device through the creator and records the caller's
 * unique name as its owner; calls on a device path are accepted only from that owner and are
 * dispatched through the DeviceInterface table, with thrown errors turned into automation error
 * replies. NameOwnerChanged and a periodic connection check tell the table about owners that leave
 * and a lost bus, and the table reports back through Created, Released and Finish, which become Qt
 * signals.
 */
#include "adapters/qt/dbus/DeviceServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <new>

#include "adapters/qt/dbus/BusErrors.h"
#include "adapters/qt/dbus/DeviceInterface.h"
#include "device/PlumetaZEVDevice.h"

namespace plumeta::bus {
namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kPeer = QStringLiteral("org.freedesktop.DBus.Peer");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Interval of the check that notices the bus connection itself has dropped.
constexpr int kLivenessCheckMs = 5000;

// Runs `action`, turning whatever it throws into an automation error.
template <typename Action>
std::optional<AutomationError> Trap(Action&& action) {
  // AutomationError is caught first so it keeps its own code; out of memory and any other
  // exception become fixed automation errors, and no error gives nullopt.
  try {
    action();
    return std::nullopt;
  } catch (const AutomationError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return AutomationError(err::kOutOfMemory);
  } catch (...) {
    return AutomationError(buserr::kUnspecified, u"Automation error");
  }
}

// A device object as the object table holds it.
class ServedDevice final : public server::ServedObject {
 public:
  // The device pointer is shared, so a caller of DeviceAt or a running call keeps the device alive
  // after the table drops it.
  explicit ServedDevice(std::shared_ptr<PlumetaZEVDevice> device) : device_(std::move(device)) {}
  void Terminate() override { device_->Terminate(); }
  const std::shared_ptr<PlumetaZEVDevice>& device() const { return device_; }

 private:
  const std::shared_ptr<PlumetaZEVDevice> device_;
};

// The static cast relies on the table holding only ServedDevice objects, which is the only kind
// this server's Create factory makes.
PlumetaZEVDevice& DeviceOf(server::ServedObject& object) {
  return *static_cast<ServedDevice&>(object).device();
}

// The owner token of a connection: its unique name.
server::Owner OwnerOf(const QString& connection) { return connection.toStdString(); }

// Returns whether a call's sender is an object's owner. Unique names are
// ASCII, so the token compares as Latin-1 without a conversion per call.
bool IsOwner(const QString& sender, const server::Owner& owner) {
  // Compares without allocating; the owner token came from the same unique name through OwnerOf.
  return sender == QLatin1String(owner.data(), static_cast<qsizetype>(owner.size()));
}

}  // namespace

// The table is given this server as its event sink and the activated and idle-exit options, and
// the liveness timer is wired before Start runs it.
DeviceServer::DeviceServer(QDBusConnection connection, const Edition& edition, Creator create,
                           Options options)
    : connection_(std::move(connection)),
      names_(edition),
      create_(std::move(create)),
      options_(options),
      table_(std::make_unique<server::ObjectTable>(
          timers_, static_cast<server::ObjectTableEvents&>(*this),
          server::ObjectTable::Options{options.activated, options.idle_exit_ms})) {
  connect(&liveness_timer_, &QTimer::timeout, this, &DeviceServer::OnLivenessCheck);
}

// Undoes the export and signal watch only when Start registered the object; UnregisterTree also
// removes anything registered below the class object path.
DeviceServer::~DeviceServer() {
  if (registered_) {
    connection_.disconnect(kBusService, kBusPath, kBusService, QStringLiteral("NameOwnerChanged"), this,
                           SLOT(OnNameOwnerChanged(QString, QString, QString)));
    connection_.unregisterObject(names_.ClassObjectPath(), QDBusConnection::UnregisterTree);
  }
  // Devices may still be held by frames above; the table lets go of its share.
  table_.reset();
}

// Steps run in order: connection, export, leave watch, optional name, then the table and timer; a
// failure returns false with the reason and leaves earlier steps in place for the destructor.
bool DeviceServer::Start(QString* error) {
  auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (!connection_.isConnected()) return fail(QStringLiteral("not connected to a bus"));
  if (!connection_.registerVirtualObject(names_.ClassObjectPath(), this, QDBusConnection::SubPath)) {
    return fail(QStringLiteral("cannot export %1").arg(names_.ClassObjectPath()));
  }
  registered_ = true;
  if (!connection_.connect(kBusService, kBusPath, kBusService, QStringLiteral("NameOwnerChanged"), this,
                           SLOT(OnNameOwnerChanged(QString, QString, QString)))) {
    return fail(QStringLiteral("cannot watch the bus for leaving connections"));
  }
  if (options_.own_bus_name) {
    // With no queueing and no replacement, a taken name fails at once instead of waiting for the
    // current owner to leave.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection_.interface()->registerService(names_.BusName(), QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return fail(reply.error().message());
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
      return fail(QStringLiteral("the name %1 is taken").arg(names_.BusName()));
    }
  }
  // The table and the liveness timer start only after every earlier step succeeded.
  table_->Start();
  liveness_timer_.start(kLivenessCheckMs);
  return true;
}

// Returns null for a path that is not a device path or whose object is gone; otherwise a shared
// hold on the device.
std::shared_ptr<PlumetaZEVDevice> DeviceServer::DeviceAt(const QString& path) const {
  const auto n = names_.ObjectNumber(path);
  if (!n) return nullptr;
  const std::shared_ptr<server::ServedObject> held = table_->Hold(*n);
  return held ? static_cast<const ServedDevice&>(*held).device() : nullptr;
}

QString DeviceServer::introspect(const QString& path) const {
  // Any other path, including a released device, introspects as empty.
  if (path == names_.ClassObjectPath()) return ClassObjectIntrospection(names_);
  // Only the owner gets here (handleMessage refuses everyone else).
  if (DeviceAt(path)) return DeviceIntrospection(names_);
  return QString();
}

// Returning false leaves Peer, introspection and the class object's Properties to QtDBus; for
// device paths ownership is checked before introspection, so an unknown or released number gets
// ObjectGone and another connection gets AccessDenied.
bool DeviceServer::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // Ping and the machine id are the connection's, not an object's.
  if (message.interface() == kPeer) return false;
  const QString path = message.path();
  if (path == names_.ClassObjectPath()) {
    if (message.interface() == kIntrospectable || message.interface() == kProperties) return false;
    HandleClassObject(message);
    return true;
  }
  const auto n = names_.ObjectNumber(path);
  const server::Owner* owner = n ? table_->OwnerOf(*n) : nullptr;
  if (!owner) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kObjectGone)));
    return true;
  }
  if (!IsOwner(message.service(), *owner)) {
    Reply(message, AccessDeniedReply(message));
    return true;
  }
  if (message.interface() == kIntrospectable) return false;
  HandleDeviceObject(message, *n);
  return true;
}

// An empty interface name is accepted, and either member with any argument at all gets
// BadArguments.
void DeviceServer::HandleClassObject(const QDBusMessage& message) {
  const QString interface = message.interface();
  const QString member = message.member();
  if (!interface.isEmpty() && interface != names_.ClassObjectInterface()) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kNoSuchMember)));
    return;
  }
  if (member != QLatin1String("CreateInstance") && member != QLatin1String("CLSID")) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kNoSuchMember)));
    return;
  }
  if (!message.signature().isEmpty()) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kBadArguments)));
    return;
  }
  if (member == QLatin1String("CLSID")) {
    Reply(message, message.createReply(QVariant::fromValue(BracedGuid(names_.edition().clsid))));
    return;
  }
  // Creation runs inside Trap so an exception from the table or the creator becomes an error
  // reply; n is only used when nothing was thrown.
  std::uint64_t n = 0;
  const auto failure = Trap([&] {
    n = table_->Create(OwnerOf(message.service()), [this]() -> std::shared_ptr<server::ServedObject> {
      std::shared_ptr<PlumetaZEVDevice> device = create_();
      return device ? std::make_shared<ServedDevice>(std::move(device)) : nullptr;
    });
  });
  if (failure) {
    Reply(message, ErrorReply(message, *failure));
    return;
  }
  Reply(message, message.createReply(QVariant::fromValue(QDBusObjectPath(names_.ObjectPath(n)))));
}

// The exact signature match ensures invoke finds as many arguments, of the right types, as it
// reads; GetSigData, for example, must arrive as "iii".
void DeviceServer::HandleDeviceObject(const QDBusMessage& message, std::uint64_t n) {
  const DeviceMethod* method = FindDeviceMethod(names_, message.interface(), message.member());
  if (!method) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kNoSuchMember)));
    return;
  }
  if (message.signature() != QLatin1String(method->in_signature)) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kBadArguments)));
    return;
  }
  // Release is handled by the table alone; the device is never called for it.
  if (IsRelease(*method)) {
    table_->Release(n);
    Reply(message, message.createReply());
    return;
  }
  // This frame holds the object while it runs, whatever nested calls do meanwhile.
  const std::shared_ptr<server::ServedObject> held = table_->Hold(n);
  if (!held) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kObjectGone)));
    return;
  }
  DeviceCallContext context;
  // The owner's unique name is captured, so callbacks go to the calling connection's object at
  // that path; "/" gives no host.
  context.host = [this, owner = message.service()](const QDBusObjectPath& path) -> SignatureHostRef {
    if (path.path() == QLatin1String("/")) return nullptr;
    return std::make_shared<BusSignatureHost>(connection_, owner, path.path(), names_.CallbackInterface(),
                                              options_.callback_timeout_ms);
  };
  QVariantList out;
  const auto failure = Trap([&] { out = method->invoke(DeviceOf(*held), message.arguments(), context); });
  Reply(message, failure ? ErrorReply(message, *failure) : message.createReply(out));
}

// Reports each object the table creates as its bus path and owner's unique name.
void DeviceServer::Created(std::uint64_t number, const server::Owner& owner) {
  emit ObjectCreated(names_.ObjectPath(number), QString::fromStdString(owner));
}

// owner_left tells whether the release came from the owner leaving rather than a Release call.
void DeviceServer::Released(std::uint64_t number, bool owner_left) {
  emit ObjectReleased(names_.ObjectPath(number), owner_left);
}

// Gives up the bus name only when the server owned it and the connection still works.
void DeviceServer::Finish() {
  liveness_timer_.stop();
  if (options_.own_bus_name && connection_.isConnected()) {
    connection_.interface()->unregisterService(names_.BusName());
  }
  emit Finished();
}

// An empty new owner on a name starting with ':' means that connection left the bus; well-known
// names are ignored.
void DeviceServer::OnNameOwnerChanged(const QString& name, const QString&, const QString& new_owner) {
  if (!new_owner.isEmpty() || !name.startsWith(QLatin1Char(':'))) return;
  table_->OwnerLeft(OwnerOf(name));
}

// Only a lost connection is reported; while connected the check does nothing.
void DeviceServer::OnLivenessCheck() {
  if (connection_.isConnected()) return;
  table_->ConnectionLost();
}

// A call sent without expecting a reply gets none, errors included.
void DeviceServer::Reply(const QDBusMessage& call, const QDBusMessage& reply) {
  if (call.isReplyRequired()) connection_.send(reply);
}

}  // namespace plumeta::bus
