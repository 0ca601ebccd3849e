/*
 * Serves the host's callback object on D-Bus. Introspection answers only for Path(). handleMessage
 * keeps only method calls to that path and interface, refuses callers other than the server given
 * to AllowOnly, and passes the rest to bus::ServeCallback with the Answers adapter. Answers
 * forwards four notifications to the handlers that are set and gives fixed replies to the other
 * members.
 */
#include "HostCallbackObject.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "adapters/qt/dbus/CallbackInterface.h"

namespace plumeta::host {

HostCallbackObject::HostCallbackObject(const bus::BusNames& names, Handlers handlers)
    : names_(names), answers_(std::move(handlers)) {}

QString HostCallbackObject::introspect(const QString& path) const {
  return path == Path() ? bus::CallbackIntrospection(names_) : QString();
}

bool HostCallbackObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // Returning false reports the message as not handled by this object.
  if (message.type() != QDBusMessage::MethodCallMessage || message.path() != Path()) return false;
  // A call without an interface is accepted, since D-Bus lets a caller leave it out.
  if (!message.interface().isEmpty() && message.interface() != names_.CallbackInterface()) return false;
  // An empty server_ means AllowOnly has not run yet, so every call is refused; a refused call
  // that wants no reply is dropped silently.
  if (server_.isEmpty() || message.service() != server_) {
    if (message.isReplyRequired())
      connection.send(message.createErrorReply(
          QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
          QStringLiteral("only the server of this host's device object may call it")));
    // The refused message still counts as handled, so no handler runs for it.
    return true;
  }
  bus::ServeCallback(answers_, message, connection);
  return true;
}

void HostCallbackObject::Answers::DeviceErrorNotification() {
  if (handlers_.device_error) handlers_.device_error();
}
void HostCallbackObject::Answers::NewDataNotification() {
  if (handlers_.new_data) handlers_.new_data();
}
// Both navigation members answer 0, matching the Enabled members that answer false.
Variant HostCallbackObject::Answers::NextSignature() { return std::int32_t{0}; }
Variant HostCallbackObject::Answers::PreviousSignature() { return std::int32_t{0}; }
bool HostCallbackObject::Answers::NextSignatureEnabled() { return false; }
bool HostCallbackObject::Answers::PreviousSignatureEnabled() { return false; }
void HostCallbackObject::Answers::Reserved7() {}
void HostCallbackObject::Answers::DisplayClosing(bool closing) {
  if (handlers_.display_closing) handlers_.display_closing(closing);
}
void HostCallbackObject::Answers::Reserved9() {}
void HostCallbackObject::Answers::ClearCurrent() {
  if (handlers_.clear_current) handlers_.clear_current();
}

}  // namespace plumeta::host
