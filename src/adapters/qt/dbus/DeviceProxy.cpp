/*
 * Implements the host side of the device object: each member row expands into a DeviceProxy method
 * that packs its parameters into a method call, sends it through the injected Transport, and reads
 * the result and any by-reference values back from the reply. Send is the single path for every
 * call; it also turns a successful reply with the wrong argument signature into an error reply, so
 * callers only read arguments after ok(). The two transport factories decide whether the calling
 * thread simply blocks or keeps dispatching while it waits.
 */
#include "adapters/qt/dbus/DeviceProxy.h"

#include <QDBusMetaType>
#include <type_traits>

#include "adapters/qt/dbus/ApartmentCall.h"
#include "adapters/qt/dbus/BusMembers.h"

namespace plumeta::bus {

namespace {

// The signature of a message's arguments (a message built here, not yet
// sent, has none of its own).
QString SignatureOf(const QVariantList& arguments) {
  // Concatenates the signature of each argument; a type QtDBus cannot map contributes "?", which
  // never matches a row's out signature, so such a reply always becomes an error.
  QString signature;
  for (const QVariant& a : arguments) {
    const char* type = QDBusMetaType::typeToSignature(a.metaType());
    signature += QLatin1String(type ? type : "?");
  }
  return signature;
}

}  // namespace

DeviceProxy::DeviceProxy(const Edition& edition, QString path, Transport transport)
    : names_(edition), path_(std::move(path)), transport_(std::move(transport)) {}

template <class T>
Reply<T> DeviceProxy::Send(DeviceInterfaceKind interface, const char* member, const char* out_signature,
                           const QVariantList& arguments) const {
  QDBusMessage call = QDBusMessage::createMethodCall(
      names_.BusName(), path_,
      interface == DeviceInterfaceKind::kHost ? names_.HostInterface() : names_.DefaultInterface(),
      QLatin1String(member));
  call.setArguments(arguments);
  Reply<T> reply;
  reply.member = QLatin1String(member);
  reply.message = transport_(call);
  const QString signature = SignatureOf(reply.message.arguments());
  // Only successful replies are checked; for example a reply carrying "s" where "si" is expected
  // becomes InvalidSignature, so ok() turns false and no missing argument is read afterwards.
  if (reply.ok() && signature != QLatin1String(out_signature)) {
    reply.message = call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature"),
                                          QStringLiteral("%1 answered (%2), not (%3)")
                                              .arg(reply.member, signature, QLatin1String(out_signature)));
  }
  if constexpr (!std::is_void_v<T>) {
    // The result is the first reply argument; a void member has no value field, so this step is
    // compiled out.
    if (reply.ok()) reply.value = reply.message.arguments().value(0).template value<T>();
  }
  return reply;
}

// Each row: the call with the row's arguments, then each by-reference
// parameter read back from the reply's arguments after the result.
#define PLUMETA_PROXY_ARG(T, n, P) QVariant::fromValue(n)
// back starts at 1 after a result and at 0 for a void member, so by-reference values are read in
// parameter order after it; GetSigData reads DataType from argument 1.
#define PLUMETA_PROXY_READ_BACK(T, n) \
  n = reply.message.arguments().value(back++).value<PLUMETA_PROXY_QT_##T>();
#define PLUMETA_PROXY_BACK_Method(T, n, P) PLUMETA_BUS_BACK_Method(PLUMETA_PROXY_READ_BACK, T, n, P)
#define PLUMETA_PROXY_BACK_PropertyGet(T, n, P) PLUMETA_BUS_BACK_PropertyGet(PLUMETA_PROXY_READ_BACK, T, n, P)
#define PLUMETA_PROXY_BACK_PropertyPut(T, n, P)
// The out signature passed to Send includes the by-reference parameters, so the read-backs below
// index arguments the signature check has already guaranteed.
#define PLUMETA_PROXY_DEFINE(Interface, slot, dispid, Kind, Name, Cpp, Result, ...)           \
  Reply<PLUMETA_PROXY_QT_##Result> DeviceProxy::Cpp(                                          \
      PLUMETA_MT_FOR_EACH(PLUMETA_PROXY_PARAM_##Kind, PLUMETA_MT_COMMA, __VA_ARGS__)) const { \
    auto reply = Send<PLUMETA_PROXY_QT_##Result>(                                             \
        Interface, #Cpp, PLUMETA_BUS_OUT_SIGNATURE(Kind, Result, __VA_ARGS__),                \
        {PLUMETA_MT_FOR_EACH(PLUMETA_PROXY_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)});             \
    [[maybe_unused]] qsizetype back = std::is_void_v<PLUMETA_PROXY_QT_##Result> ? 0 : 1;      \
    if (reply.ok()) {                                                                         \
      PLUMETA_MT_FOR_EACH(PLUMETA_PROXY_BACK_##Kind, PLUMETA_MT_NOTHING, __VA_ARGS__)         \
    }                                                                                         \
    return reply;                                                                             \
  }
#define PLUMETA_PROXY_HOST(...) PLUMETA_PROXY_DEFINE(DeviceInterfaceKind::kHost, __VA_ARGS__)
#define PLUMETA_PROXY_DEFAULT(...) PLUMETA_PROXY_DEFINE(DeviceInterfaceKind::kDefault, __VA_ARGS__)
// Defines every declared member from the same rows that declare them in the header.
PLUMETA_HOST_INTERFACE(PLUMETA_PROXY_HOST)
PLUMETA_DEFAULT_INTERFACE(PLUMETA_PROXY_DEFAULT)

Reply<void> DeviceProxy::Release() const { return Send<void>(DeviceInterfaceKind::kHost, "Release", "", {}); }

// QDBus::Block waits without processing events, so a callback from the server during the wait
// would not be served.
DeviceProxy::Transport BlockingTransport(QDBusConnection connection, int timeout_ms) {
  return [connection, timeout_ms](const QDBusMessage& call) {
    return connection.call(call, QDBus::Block, timeout_ms);
  };
}

// Waits through ApartmentCall, so the server's calls back to this host can be answered before the
// reply arrives.
DeviceProxy::Transport ApartmentTransport(QDBusConnection connection, int timeout_ms) {
  return [connection, timeout_ms](const QDBusMessage& call) {
    return ApartmentCall(connection, call, timeout_ms);
  };
}

}  // namespace plumeta::bus
