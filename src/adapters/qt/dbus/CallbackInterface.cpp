/*
 * Serves the host side of the callback interface from one table. kMethods holds one entry per
 * PLUMETA_SIGNATURE_HOST row, with the member's name, its in and out signatures and argument
 * names, and an invoker lambda that unpacks the arguments and calls the SignatureHost member.
 * ServeCallback looks up the member, checks the signature, invokes it and sends a reply or error.
 * CallbackIntrospection writes the same table as introspection XML, so the interface published and
 * the interface served come from one list.
 */
#include "adapters/qt/dbus/CallbackInterface.h"

#include <QDBusVariant>
#include <QStringList>
#include <type_traits>

#include "adapters/qt/dbus/BusErrors.h"
#include "adapters/qt/dbus/BusMembers.h"
#include "adapters/qt/dbus/BusVariant.h"
#include "adapters/qt/dbus/Introspection.h"
#include "automation/AutomationError.h"

namespace plumeta::bus {
namespace {

// An in argument as the host's member takes it.
template <class T>
T In(const QVariant& v);
// Only the bool form is defined, so an in argument of any other value type has no definition to
// use.
template <>
bool In(const QVariant& v) {
  // No type check is needed here because ServeCallback compares the call's signature with the
  // row's before invoking.
  return v.toBool();
}

// An out argument.
QVariant Out(bool b) { return QVariant::fromValue(b); }
// Variant results go out as "v" through ToBusVariant. An object throws 13 inside invoke, and that
// error becomes an error reply.
QVariant Out(const Variant& v) { return QVariant::fromValue(ToBusVariant(v)); }

template <class Call>
QVariantList Results(Call call) {
  // A void member returns no out arguments; every other member returns exactly one, its result.
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    return {};
  } else {
    return {Out(call())};
  }
}

// A row of PLUMETA_SIGNATURE_HOST as a method on the bus (adapters/qt/dbus/BusMembers.h).
#define PLUMETA_CALLBACK_LOCAL(i, T, n, P) PLUMETA_MT_VALUE(T) n = In<PLUMETA_MT_VALUE(T)>(arguments[i]);
// The invoker reads arguments by index. The earlier signature check guarantees their count and
// types, so arguments[i] is in range. The (void) cast covers rows with no parameters.
#define PLUMETA_CALLBACK_METHOD(slot, dispid, Kind, Name, Cpp, Result, ...)                        \
  CallbackMethod{                                                                                  \
      #Cpp,                                                                                        \
      PLUMETA_BUS_IN_SIGNATURE(__VA_ARGS__),                                                       \
      PLUMETA_BUS_IN_NAMES(__VA_ARGS__),                                                           \
      PLUMETA_BUS_OUT_SIGNATURE(Kind, Result, __VA_ARGS__),                                        \
      PLUMETA_BUS_OUT_NAMES(Kind, Result, __VA_ARGS__),                                            \
      [](SignatureHost& host, const QVariantList& arguments) -> QVariantList {                     \
        (void)arguments;                                                                           \
        PLUMETA_MT_FOR_EACH_INDEXED(PLUMETA_CALLBACK_LOCAL, PLUMETA_MT_NOTHING, __VA_ARGS__)       \
        return Results([&] {                                                                       \
          return host.Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)); \
        });                                                                                        \
      }},

const CallbackMethod kMethods[] = {PLUMETA_SIGNATURE_HOST(PLUMETA_CALLBACK_METHOD)};

}  // namespace

std::span<const CallbackMethod> CallbackMethods() { return kMethods; }

// Linear search by exact member name; an unknown name gives nullptr.
const CallbackMethod* FindCallbackMethod(const QString& member) {
  for (const CallbackMethod& m : kMethods) {
    if (member == QLatin1String(m.name)) return &m;
  }
  return nullptr;
}

// Emits one interface element with its IID annotation, followed by the methods in table order.
QString CallbackIntrospection(const BusNames& names) {
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(names.CallbackInterface());
  xml += QStringLiteral("    <annotation name=\"com.plumeta.IID\" value=\"%1\"/>\n")
             .arg(BracedGuid(names.edition().callback_iid));
  for (const CallbackMethod& m : kMethods) {
    xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(m.name));
    xml += IntrospectionArgs(m.in_signature, m.in_names, "in");
    xml += IntrospectionArgs(m.out_signature, m.out_names, "out");
    xml += QStringLiteral("    </method>\n");
  }
  xml += QStringLiteral("  </interface>\n");
  return xml;
}

void ServeCallback(SignatureHost& host, const QDBusMessage& call, const QDBusConnection& connection) {
  // A reply is sent only when the caller asked for one, but the member still runs for a no-reply
  // call.
  auto send = [&](const QDBusMessage& reply) {
    if (call.isReplyRequired()) connection.send(reply);
  };
  const CallbackMethod* method = FindCallbackMethod(call.member());
  if (!method) {
    send(call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                               QStringLiteral("no method %1").arg(call.member())));
    return;
  }
  const QString in = QLatin1String(method->in_signature);
  // The signature is compared exactly. A member taking "b" that is called with no arguments gets
  // InvalidArgs "<member> takes (b)".
  if (call.signature() != in) {
    send(call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                               in.isEmpty() ? QStringLiteral("%1 takes no arguments").arg(call.member())
                                            : QStringLiteral("%1 takes (%2)").arg(call.member(), in)));
    return;
  }
  QVariantList out;
  try {
    out = method->invoke(host, call.arguments());
  } catch (const AutomationError& error) {
    send(ErrorReply(call, error));
    return;
  }
  send(call.createReply(out));
}

}  // namespace plumeta::bus
