/*
 * Forwards each callback member to the host's callback object as a bus method call and turns the
 * reply back into the member's result. Call builds the message, waits through ApartmentCall and
 * throws the error from FromErrorReply on anything but a reply. ResultOf then checks and converts
 * the reply's arguments for the member's result type. The macro at the end generates one member
 * per PLUMETA_SIGNATURE_HOST row.
 */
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
  // Every message type other than a method reply, error replies included, is thrown as an
  // AutomationError.
  if (reply.type() != QDBusMessage::ReplyMessage) throw FromErrorReply(reply);
  return reply.arguments();
}

template <>
void BusSignatureHost::ResultOf<void>(const QVariantList&) {}

// Exactly one argument is required. A variant that FromBusVariant cannot convert, or an argument
// that is not a variant at all, yields Empty instead of an error.
template <>
Variant BusSignatureHost::ResultOf<Variant>(const QVariantList& result) {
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

template <>
bool BusSignatureHost::ResultOf<bool>(const QVariantList& result) {
  // The reply must be one argument of exactly Bool type; an "i" reply, for example, raises a type
  // mismatch rather than being converted.
  if (result.size() != 1 || result[0].metaType().id() != QMetaType::Bool) Raise(err::kTypeMismatch);
  return result[0].toBool();
}

// Each member of PLUMETA_SIGNATURE_HOST: a call of its name with its
// arguments, and its result read from the reply.
#define PLUMETA_BUS_SIGNATURE_HOST_ARG(T, n, P) QVariant::fromValue(n)
// The bus member name is the row's C++ name, and the arguments are wrapped by QVariant::fromValue
// in row order.
#define PLUMETA_BUS_SIGNATURE_HOST_DEFINE(slot, dispid, Kind, Name, Cpp, Result, ...)                \
  PLUMETA_MT_RESULT(Result)                                                                          \
  BusSignatureHost::Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) {  \
    return ResultOf<PLUMETA_MT_RESULT(Result)>(                                                      \
        Call(QStringLiteral(#Cpp),                                                                   \
             {PLUMETA_MT_FOR_EACH(PLUMETA_BUS_SIGNATURE_HOST_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)})); \
  }
PLUMETA_SIGNATURE_HOST(PLUMETA_BUS_SIGNATURE_HOST_DEFINE)

}  // namespace plumeta::bus
