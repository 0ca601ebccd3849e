#include "adapters/qt/dbus/DeviceServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <new>
#include <vector>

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

constexpr int kLivenessCheckMs = 5000;

// Runs `action`, turning whatever it throws into an automation error.
template <typename Action>
std::optional<AutomationError> Trap(Action&& action) {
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

}  // namespace

DeviceServer::DeviceServer(QDBusConnection connection, const Edition& edition, Creator create,
                           Options options)
    : connection_(std::move(connection)), names_(edition), create_(std::move(create)), options_(options) {
  idle_timer_.setSingleShot(true);
  connect(&idle_timer_, &QTimer::timeout, this, &DeviceServer::OnIdleTimeout);
  connect(&liveness_timer_, &QTimer::timeout, this, &DeviceServer::OnLivenessCheck);
}

DeviceServer::~DeviceServer() {
  if (registered_) {
    connection_.disconnect(kBusService, kBusPath, kBusService, QStringLiteral("NameOwnerChanged"), this,
                           SLOT(OnNameOwnerChanged(QString, QString, QString)));
    connection_.unregisterObject(names_.ClassObjectPath(), QDBusConnection::UnregisterTree);
  }
  // Devices may still be held by frames above; the map lets go of its share.
  objects_.clear();
}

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
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection_.interface()->registerService(names_.BusName(), QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return fail(reply.error().message());
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
      return fail(QStringLiteral("the name %1 is taken").arg(names_.BusName()));
    }
  }
  if (options_.activated) idle_timer_.start(options_.idle_exit_ms);
  liveness_timer_.start(kLivenessCheckMs);
  return true;
}

std::shared_ptr<PlumetaZEVDevice> DeviceServer::DeviceAt(const QString& path) const {
  const auto n = names_.ObjectNumber(path);
  if (!n) return nullptr;
  const auto it = objects_.find(*n);
  return it == objects_.end() ? nullptr : it->second.device;
}

QString DeviceServer::introspect(const QString& path) const {
  if (path == names_.ClassObjectPath()) return ClassObjectIntrospection(names_);
  // Only the owner gets here (handleMessage refuses everyone else).
  if (DeviceAt(path)) return DeviceIntrospection(names_);
  return QString();
}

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
  const auto it = n ? objects_.find(*n) : objects_.end();
  if (it == objects_.end()) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kObjectGone)));
    return true;
  }
  if (message.service() != it->second.owner) {
    Reply(message, AccessDeniedReply(message));
    return true;
  }
  if (message.interface() == kIntrospectable) return false;
  HandleDeviceObject(message, *n);
  return true;
}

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
  if (finished_) {
    Reply(message, ErrorReply(message, AutomationError(buserr::kServerClosing)));
    return;
  }
  idle_timer_.stop();
  const QString owner = message.service();
  std::shared_ptr<PlumetaZEVDevice> device;
  ++creating_;
  const auto failure = Trap([&] { device = create_(); });
  --creating_;
  const bool owner_gone = departed_.count(owner) != 0;
  if (creating_ == 0) departed_.clear();
  if (failure || !device) {
    Reply(message, ErrorReply(message, failure ? *failure : AutomationError(err::kCannotCreateObject)));
    FinishIfEmpty();
    return;
  }
  const std::uint64_t n = ++last_number_;
  objects_[n] = Entry{device, owner};
  const QString path = names_.ObjectPath(n);
  Reply(message, message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
  emit ObjectCreated(path, owner);
  // The owner left while the creation step ran: its leaving has passed by.
  if (owner_gone) Release(n, true);
}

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
  if (IsRelease(*method)) {
    Release(n, false);
    Reply(message, message.createReply());
    return;
  }
  // This frame holds the object while it runs, whatever nested calls do meanwhile.
  const Entry entry = objects_.at(n);
  DeviceCallContext context;
  context.host = [this, owner = entry.owner](const QDBusObjectPath& path) -> SignatureHostRef {
    if (path.path() == QLatin1String("/")) return nullptr;
    return std::make_shared<BusSignatureHost>(connection_, owner, path.path(), names_.CallbackInterface(),
                                              options_.callback_timeout_ms);
  };
  QVariantList out;
  const auto failure = Trap([&] { out = method->invoke(*entry.device, message.arguments(), context); });
  Reply(message, failure ? ErrorReply(message, *failure) : message.createReply(out));
}

void DeviceServer::Release(std::uint64_t n, bool owner_left) {
  auto it = objects_.find(n);
  if (it == objects_.end()) return;
  const std::shared_ptr<PlumetaZEVDevice> device = it->second.device;
  if (owner_left) {
    Trap([&] { device->Terminate(); });
    // Terminate may have waited in a box, during which anything could happen.
    it = objects_.find(n);
    if (it == objects_.end()) return;
  }
  objects_.erase(it);
  emit ObjectReleased(names_.ObjectPath(n), owner_left);
  FinishIfEmpty();
}

void DeviceServer::FinishIfEmpty() {
  if (!objects_.empty() || creating_ > 0 || last_number_ == 0) return;
  Finish();
}

void DeviceServer::Finish() {
  if (finished_) return;
  finished_ = true;
  idle_timer_.stop();
  liveness_timer_.stop();
  if (options_.own_bus_name && connection_.isConnected()) {
    connection_.interface()->unregisterService(names_.BusName());
  }
  emit Finished();
}

void DeviceServer::OnNameOwnerChanged(const QString& name, const QString&, const QString& new_owner) {
  if (!new_owner.isEmpty() || !name.startsWith(QLatin1Char(':'))) return;
  if (creating_ > 0) departed_.insert(name);
  std::vector<std::uint64_t> gone;
  for (const auto& [n, entry] : objects_) {
    if (entry.owner == name) gone.push_back(n);
  }
  for (const std::uint64_t n : gone) Release(n, true);
}

void DeviceServer::OnIdleTimeout() {
  if (objects_.empty() && last_number_ == 0 && creating_ == 0) Finish();
}

void DeviceServer::OnLivenessCheck() {
  if (connection_.isConnected()) return;
  std::vector<std::uint64_t> all;
  for (const auto& [n, entry] : objects_) all.push_back(n);
  for (const std::uint64_t n : all) Release(n, true);
  Finish();
}

void DeviceServer::Reply(const QDBusMessage& call, const QDBusMessage& reply) {
  if (call.isReplyRequired()) connection_.send(reply);
}

}  // namespace plumeta::bus
