#pragma once

#include <QDBusVirtualObject>
#include <functional>

#include "adapters/qt/dbus/BusNames.h"
#include "platform/SignatureHost.h"

namespace plumeta::host {

// The host's callback object, "<TypeLibrary>.ISignatureHost" at Path(): what
// the server calls when the signer acts. Each callback is answered after its
// handler has run, so a handler may call the server (which goes on serving
// while it waits). The Next and Previous buttons stay disabled (this host
// keeps one signature); the seventh and ninth methods answer empty.
//
// Only the server that made the host's device object may call it: a call from
// any other connection on the bus (before the server is known, every call) is
// refused with org.freedesktop.DBus.Error.AccessDenied and runs no handler.
class HostCallbackObject : public QDBusVirtualObject {
 public:
  struct Handlers {
    // The signer accepted: new data is ready to be fetched.
    std::function<void()> new_data;
    // The capture window is closing.
    std::function<void(bool closing)> display_closing;
    // The signer cleared the signature.
    std::function<void()> clear_current;
    // The pad's pen handling failed.
    std::function<void()> device_error;
  };

  HostCallbackObject(const bus::BusNames& names, Handlers handlers);

  // The object's path on the host's connection.
  static QString Path() { return QStringLiteral("/PlumetaHost"); }

  // From now on only calls from this unique bus name are answered: the one
  // that answered the host's CreateInstance.
  void AllowOnly(const QString& server_unique_name) { server_ = server_unique_name; }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  // The callback interface's members, answered by the handlers.
  class Answers : public SignatureHost {
   public:
    explicit Answers(Handlers handlers) : handlers_(std::move(handlers)) {}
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

   private:
    Handlers handlers_;
  };

  const bus::BusNames& names_;
  Answers answers_;
  QString server_;
};

}  // namespace plumeta::host
