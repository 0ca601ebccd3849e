#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>
#include <span>

#include "adapters/qt/dbus/BusNames.h"
#include "platform/SignatureHost.h"

namespace plumeta::bus {

// The host's callback interface "<TypeLibrary>.ISignatureHost" on the bus: a
// method per row of PLUMETA_SIGNATURE_HOST (platform/SignatureHostMembers.h),
// in its order, named and typed by the rules of adapters/qt/dbus/BusMembers.h:
//
//   DeviceErrorNotification()     NewDataNotification()
//   NextSignature() -> v          PreviousSignature() -> v
//   NextSignatureEnabled() -> b   PreviousSignatureEnabled() -> b
//   Reserved7()                   DisplayClosing(b closing)
//   Reserved9()                   ClearCurrent()
//
// The server reaches a host's object through BusSignatureHost; a host serves
// its object with ServeCallback.

// One method of the interface.
struct CallbackMethod {
  const char* name;
  // The in and out signatures and their argument names, comma-separated.
  const char* in_signature;
  const char* in_names;
  const char* out_signature;
  const char* out_names;
  // Calls the member of a host's object with arguments of the in signature
  // and returns the out arguments.
  QVariantList (*invoke)(SignatureHost& host, const QVariantList& arguments);
};

// The ten methods in order.
std::span<const CallbackMethod> CallbackMethods();

// Returns the method of that name, or null.
const CallbackMethod* FindCallbackMethod(const QString& member);

// The interface that a host's callback object exports, for hosts to implement
// ("com.plumeta.IID" is the edition's callback interface identifier).
QString CallbackIntrospection(const BusNames& names);

// Answers one call of the interface on a host's callback object: calls the
// member of `host` and sends its reply. An unknown member gets
// org.freedesktop.DBus.Error.UnknownMethod, arguments that do not match the
// member's signature org.freedesktop.DBus.Error.InvalidArgs, and a member
// that throws AutomationError the automation error (BusErrors.h).
void ServeCallback(SignatureHost& host, const QDBusMessage& call, const QDBusConnection& connection);

}  // namespace plumeta::bus
