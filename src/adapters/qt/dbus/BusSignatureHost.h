#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

#include "platform/SignatureHost.h"

namespace plumeta::bus {

// The host's callback object as the server reaches it: an object path on the
// host's own connection (its unique name, never a well-known name) exporting
// "<TypeLibrary>.ISignatureHost". Each callback is a method call of the same
// name that the server waits for as an apartment does (see ApartmentCall);
// the methods are those of CallbackInterface.h, a row of
// PLUMETA_SIGNATURE_HOST each. The seventh and ninth keep the interface's order only: the device never
// calls them, and a host need not export them. A failed call throws the
// AutomationError that FromErrorReply gives (an error reply of the host, a
// host gone from the bus, a time-out); a result of the wrong type throws 13.
class BusSignatureHost : public SignatureHost {
 public:
  // How long a callback may take before it counts as failed (ten minutes: a
  // host may show its own dialogs inside a callback).
  static constexpr int kDefaultTimeoutMs = 10 * 60 * 1000;

  BusSignatureHost(QDBusConnection connection, QString host, QString path, QString interface,
                   int timeout_ms = kDefaultTimeoutMs);

  // The ten members (platform/SignatureHostMembers.h), each a call of its name.
#define PLUMETA_BUS_SIGNATURE_HOST_DECLARE(slot, dispid, Kind, Name, Cpp, Result, ...) \
  PLUMETA_MT_RESULT(Result)                                                            \
  Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) override;
  PLUMETA_SIGNATURE_HOST(PLUMETA_BUS_SIGNATURE_HOST_DECLARE)
#undef PLUMETA_BUS_SIGNATURE_HOST_DECLARE

  // The host's unique connection name and the callback object's path.
  const QString& Host() const { return host_; }
  const QString& Path() const { return path_; }

 private:
  // Calls a member and returns the reply's arguments; throws on failure.
  QVariantList Call(const QString& member, const QVariantList& arguments = {});
  // The result of a member (nothing, a Boolean or a value) from a reply's arguments.
  template <class R>
  static R ResultOf(const QVariantList& reply);

  QDBusConnection connection_;
  QString host_;
  QString path_;
  QString interface_;
  int timeout_ms_;
};

}  // namespace plumeta::bus
