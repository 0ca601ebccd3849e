#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>

#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/DeviceInterface.h"
#include "platform/HostInterfaceMembers.h"

namespace plumeta::bus {

// The answer to one call of a device object: the reply, and the result read
// from it when the call succeeded.
template <class T>
struct Reply {
  // The member called.
  QString member;
  // The reply; an error reply when the call failed, and also when the reply
  // did not have the member's out signature
  // (org.freedesktop.DBus.Error.InvalidSignature).
  QDBusMessage message;
  // The result; T{} unless ok().
  T value{};

  bool ok() const { return message.type() == QDBusMessage::ReplyMessage; }
};
template <>
struct Reply<void> {
  QString member;
  QDBusMessage message;

  bool ok() const { return message.type() == QDBusMessage::ReplyMessage; }
};

// A device object as a host calls it over the bus: a method per row of
// PLUMETA_HOST_INTERFACE and PLUMETA_DEFAULT_INTERFACE
// (platform/HostInterfaceMembers.h), named after the row's CppName (the
// member's name on the bus), with the row's parameters in their bus types:
//   Boolean bool, Long std::int32_t, String QString, Variant QDBusVariant,
//   Object QDBusObjectPath (the caller's callback object; "/" for none).
// A by-reference parameter is changed to what the reply brings back (a
// property put's is passed as a constant). For example
//   Reply<bool> Initialize(const QDBusObjectPath& SignatureHost) const;
//   Reply<QString> GetSigData(std::int32_t& DataType, const std::int32_t& ImageXSize,
//                             const std::int32_t& ImageYSize) const;
//   Reply<void> SetDisplayContent(const QString& RHS) const;
// Each call goes through the host's Transport, which decides how the host
// waits (blocking, or as an apartment when the server may call it back).
class DeviceProxy {
 public:
  // Sends a call and returns its reply (an error reply when it failed).
  using Transport = std::function<QDBusMessage(const QDBusMessage& call)>;

  DeviceProxy(const Edition& edition, QString path, Transport transport);

  const BusNames& Names() const { return names_; }
  const QString& Path() const { return path_; }

#define PLUMETA_PROXY_QT_Void void
#define PLUMETA_PROXY_QT_Boolean bool
#define PLUMETA_PROXY_QT_Long std::int32_t
#define PLUMETA_PROXY_QT_Double double
#define PLUMETA_PROXY_QT_String QString
#define PLUMETA_PROXY_QT_Variant QDBusVariant
#define PLUMETA_PROXY_QT_Object QDBusObjectPath
#define PLUMETA_PROXY_PARAM_In(T, n) const PLUMETA_PROXY_QT_##T& n
#define PLUMETA_PROXY_PARAM_ByRef(T, n) PLUMETA_PROXY_QT_##T& n
#define PLUMETA_PROXY_PARAM_Method(T, n, P) PLUMETA_PROXY_PARAM_##P(T, n)
#define PLUMETA_PROXY_PARAM_PropertyGet(T, n, P) PLUMETA_PROXY_PARAM_##P(T, n)
#define PLUMETA_PROXY_PARAM_PropertyPut(T, n, P) PLUMETA_PROXY_PARAM_In(T, n)
#define PLUMETA_PROXY_DECLARE(slot, dispid, Kind, Name, Cpp, Result, ...) \
  Reply<PLUMETA_PROXY_QT_##Result> Cpp(                                   \
      PLUMETA_MT_FOR_EACH(PLUMETA_PROXY_PARAM_##Kind, PLUMETA_MT_COMMA, __VA_ARGS__)) const;
  PLUMETA_HOST_INTERFACE(PLUMETA_PROXY_DECLARE)
  PLUMETA_DEFAULT_INTERFACE(PLUMETA_PROXY_DECLARE)
#undef PLUMETA_PROXY_DECLARE

  // Release() of the host interface: drops the object as a COM client's last
  // release does.
  Reply<void> Release() const;

 private:
  // Sends a member of an interface and reads the result from the reply.
  template <class T>
  Reply<T> Send(DeviceInterfaceKind interface, const char* member, const char* out_signature,
                const QVariantList& arguments) const;

  BusNames names_;
  QString path_;
  Transport transport_;
};

// A transport that blocks the calling thread until the reply comes (for a
// host that the server never calls back while it waits).
DeviceProxy::Transport BlockingTransport(QDBusConnection connection, int timeout_ms);
// A transport that waits as an apartment does (ApartmentCall): the thread
// goes on dispatching, so the server may call the host back meanwhile.
DeviceProxy::Transport ApartmentTransport(QDBusConnection connection, int timeout_ms);

}  // namespace plumeta::bus
