#include "HostCallbackObject.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "adapters/qt/dbus/DeviceInterface.h"

namespace plumeta::host {

HostCallbackObject::HostCallbackObject(const bus::BusNames& names, Handlers handlers)
    : names_(names), handlers_(std::move(handlers)) {}

QString HostCallbackObject::introspect(const QString& path) const {
  return path == Path() ? bus::CallbackIntrospection(names_) : QString();
}

bool HostCallbackObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage || message.path() != Path()) return false;
  if (!message.interface().isEmpty() && message.interface() != names_.CallbackInterface()) return false;
  const QString member = message.member();
  if (server_.isEmpty() || message.service() != server_) {
    if (message.isReplyRequired())
      connection.send(message.createErrorReply(
          QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
          QStringLiteral("only the server of this host's device object may call it")));
    return true;
  }
  auto reply = [&](const QVariantList& out = {}) {
    if (message.isReplyRequired()) connection.send(message.createReply(out));
  };
  auto bad = [&](const QString& text) {
    if (message.isReplyRequired())
      connection.send(
          message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), text));
  };
  const QString signature = message.signature();
  if (member == QLatin1String("DisplayClosing")) {
    if (signature != QLatin1String("b")) {
      bad(QStringLiteral("DisplayClosing takes one Boolean"));
      return true;
    }
    if (handlers_.display_closing) handlers_.display_closing(message.arguments().value(0).toBool());
    reply();
    return true;
  }
  if (!signature.isEmpty()) {
    bad(QStringLiteral("%1 takes no arguments").arg(member));
    return true;
  }
  if (member == QLatin1String("NewDataNotification")) {
    if (handlers_.new_data) handlers_.new_data();
    reply();
  } else if (member == QLatin1String("ClearCurrent")) {
    if (handlers_.clear_current) handlers_.clear_current();
    reply();
  } else if (member == QLatin1String("DeviceErrorNotification")) {
    if (handlers_.device_error) handlers_.device_error();
    reply();
  } else if (member == QLatin1String("NextSignature") || member == QLatin1String("PreviousSignature")) {
    reply({QVariant::fromValue(QDBusVariant(QVariant::fromValue(0)))});
  } else if (member == QLatin1String("NextSignatureEnabled") ||
             member == QLatin1String("PreviousSignatureEnabled")) {
    reply({QVariant::fromValue(false)});
  } else if (member == QLatin1String("Reserved7") || member == QLatin1String("Reserved9")) {
    reply();
  } else {
    if (message.isReplyRequired())
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                               QStringLiteral("no method %1").arg(member)));
  }
  return true;
}

}  // namespace plumeta::host
