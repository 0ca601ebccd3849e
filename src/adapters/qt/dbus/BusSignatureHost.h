#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

#include "platform/SignatureHost.h"

namespace plumeta::bus {

// The host's callback object as the server reaches it: an object path on the
// host's own connection (its unique name, never a well-known name) exporting
// "<TypeLibrary>.ISignatureHost". Each callback is a method call of the same
// name that the server waits for as an apartment does (see ApartmentCall):
//
//   DeviceErrorNotification()     NewDataNotification()
//   NextSignature() -> v          PreviousSignature() -> v
//   NextSignatureEnabled() -> b   PreviousSignatureEnabled() -> b
//   Reserved7()                   DisplayClosing(b)
//   Reserved9()                   ClearCurrent()
//
// The seventh and ninth keep the interface's order only: the device never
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

  void DeviceErrorNotification() override;
  void NewDataNotification() override;
  Variant NextSignature() override;
  Variant PreviousSignature() override;
  bool NextSignatureEnabled() override;
  bool PreviousSignatureEnabled() override;
  void Reserved7() override;
  void DisplayClosing(bool closing) override;
  void Reserved9() override;
  void ClearCurrent() override;

  // The host's unique connection name and the callback object's path.
  const QString& Host() const { return host_; }
  const QString& Path() const { return path_; }

 private:
  // Calls a member and returns the reply's arguments; throws on failure.
  QVariantList Call(const QString& member, const QVariantList& arguments = {});
  Variant ValueResult(const QString& member);
  bool BooleanResult(const QString& member);

  QDBusConnection connection_;
  QString host_;
  QString path_;
  QString interface_;
  int timeout_ms_;
};

}  // namespace plumeta::bus
