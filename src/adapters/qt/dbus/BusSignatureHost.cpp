#include "adapters/qt/dbus/BusSignatureHost.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include "adapters/qt/dbus/ApartmentCall.h"
#include "adapters/qt/dbus/BusErrors.h"
#include "adapters/qt/dbus/BusVariant.h"
#include "automation/AutomationError.h"

namespace plumeta::bus {

BusSignatureHost::BusSignatureHost(QDBusConnection connection, QString host, QString path, QString interface,
                                   int timeout_ms)
    : connection_(std::move(connection)),
      host_(std::move(host)),
      path_(std::move(path)),
      interface_(std::move(interface)),
      timeout_ms_(timeout_ms) {}

QVariantList BusSignatureHost::Call(const QString& member, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(host_, path_, interface_, member);
  call.setArguments(arguments);
  const QDBusMessage reply = ApartmentCall(connection_, call, timeout_ms_);
  if (reply.type() != QDBusMessage::ReplyMessage) throw FromErrorReply(reply);
  return reply.arguments();
}

Variant BusSignatureHost::ValueResult(const QString& member) {
  const QVariantList result = Call(member);
  // The device ignores the value; any single plain value is taken.
  if (result.size() != 1) Raise(err::kTypeMismatch);
  if (result[0].metaType() == QMetaType::fromType<QDBusVariant>()) {
    try {
      return FromBusVariant(result[0].value<QDBusVariant>());
    } catch (const AutomationError&) {
      return Empty{};
    }
  }
  return Empty{};
}

bool BusSignatureHost::BooleanResult(const QString& member) {
  const QVariantList result = Call(member);
  if (result.size() != 1 || result[0].metaType().id() != QMetaType::Bool) Raise(err::kTypeMismatch);
  return result[0].toBool();
}

void BusSignatureHost::DeviceErrorNotification() { Call(QStringLiteral("DeviceErrorNotification")); }
void BusSignatureHost::NewDataNotification() { Call(QStringLiteral("NewDataNotification")); }
Variant BusSignatureHost::NextSignature() { return ValueResult(QStringLiteral("NextSignature")); }
Variant BusSignatureHost::PreviousSignature() { return ValueResult(QStringLiteral("PreviousSignature")); }
bool BusSignatureHost::NextSignatureEnabled() {
  return BooleanResult(QStringLiteral("NextSignatureEnabled"));
}
bool BusSignatureHost::PreviousSignatureEnabled() {
  return BooleanResult(QStringLiteral("PreviousSignatureEnabled"));
}
void BusSignatureHost::Reserved7() { Call(QStringLiteral("Reserved7")); }
void BusSignatureHost::DisplayClosing(bool closing) {
  Call(QStringLiteral("DisplayClosing"), {QVariant::fromValue(closing)});
}
void BusSignatureHost::Reserved9() { Call(QStringLiteral("Reserved9")); }
void BusSignatureHost::ClearCurrent() { Call(QStringLiteral("ClearCurrent")); }

}  // namespace plumeta::bus
