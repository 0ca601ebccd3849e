/*
 * Builds one static table of the device object's bus methods by expanding the host and default
 * interface member rows through macros, and serves both introspection and dispatch from it. Each
 * row's invoke lambda converts the incoming QVariant arguments to the device's C++ parameter types
 * with In, calls the device member, turns the result into the first out argument with Out through
 * Results, then appends each by-reference parameter's final value. Lookup and the XML builders
 * walk the same array in order, so the method order in introspection matches dispatch and the host
 * interface's rows are met first.
 */
#include "adapters/qt/dbus/DeviceInterface.h"

#include <QDBusVariant>
#include <QStringList>
#include <cstring>
#include <type_traits>

#include "adapters/qt/dbus/BusMembers.h"
#include "adapters/qt/dbus/BusVariant.h"
#include "adapters/qt/dbus/Introspection.h"
#include "device/PlumetaZEVDevice.h"
#include "platform/HostInterfaceMembers.h"

namespace plumeta::bus {
namespace {

using Kind = DeviceInterfaceKind;

// An in argument as the device method's parameter takes it; an object path
// is the caller's callback object there.
template <class T>
T In(const QVariant& v, const DeviceCallContext& context);
// Each specialization picks the conversion for one bus type: "b" to bool, "i" to a 32-bit integer,
// "s" to String, "v" to Variant and "o" to a callback host.
template <>
[[maybe_unused]] bool In(const QVariant& v, const DeviceCallContext&) {
  return v.toBool();
}
template <>
std::int32_t In(const QVariant& v, const DeviceCallContext&) {
  return static_cast<std::int32_t>(v.toInt());
}
template <>
String In(const QVariant& v, const DeviceCallContext&) {
  return FromQString(v.toString());
}
template <>
Variant In(const QVariant& v, const DeviceCallContext&) {
  return FromBusVariant(v.value<QDBusVariant>());
}
// The device never sees the object path: the call context maps it to a SignatureHostRef, which is
// null for "/".
template <>
SignatureHostRef In(const QVariant& v, const DeviceCallContext& context) {
  return context.host(v.value<QDBusObjectPath>());
}

// An out argument.
QVariant Out(bool b) { return QVariant::fromValue(b); }
// Passed as int so the reply argument is marshalled as the bus's "i" type.
QVariant Out(std::int32_t i) { return QVariant::fromValue(static_cast<int>(i)); }
QVariant Out(const String& s) { return QVariant::fromValue(ToQString(s)); }
QVariant Out(const Variant& v) { return QVariant::fromValue(ToBusVariant(v)); }

// The out arguments that a call's result gives: none for a member without one.
template <class Call>
QVariantList Results(Call call) {
  // Chosen at compile time: a void member adds no out argument, so any by-reference values start
  // the reply; otherwise the result comes first, as in GetSigData's (s, i DataType).
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    return {};
  } else {
    return {Out(call())};
  }
}

// A row of a member table as a method of the device object: its names and
// signatures (adapters/qt/dbus/BusMembers.h), and a call of the device's
// CppName with the in arguments, each held in a local of the parameter's name,
// which is sent back afterwards when it is a by-reference parameter.
#define PLUMETA_DEVICE_LOCAL(i, T, n, P) \
  PLUMETA_MT_VALUE(T) n = In<PLUMETA_MT_VALUE(T)>(arguments[i], context);
// Runs after the device call, so it sends back whatever value the device left in the local.
#define PLUMETA_DEVICE_SEND_BACK(T, n) out << Out(n);
#define PLUMETA_DEVICE_BACK_Method(T, n, P) PLUMETA_BUS_BACK_Method(PLUMETA_DEVICE_SEND_BACK, T, n, P)
#define PLUMETA_DEVICE_BACK_PropertyGet(T, n, P) \
  PLUMETA_BUS_BACK_PropertyGet(PLUMETA_DEVICE_SEND_BACK, T, n, P)
// A property put sends nothing back, which is why SetDisplayContent(s) has no out argument.
#define PLUMETA_DEVICE_BACK_PropertyPut(T, n, P)
// The locals are declared before the call so by-reference parameters bind to them; arguments[i] is
// read unchecked, so HandleDeviceObject matches the in signature before calling invoke, and the
// casts to void silence rows that have no parameters.
#define PLUMETA_DEVICE_METHOD(Interface, slot, dispid, Kind, Name, Cpp, Result, ...)                 \
  DeviceMethod{                                                                                      \
      Interface,                                                                                     \
      #Cpp,                                                                                          \
      PLUMETA_BUS_IN_SIGNATURE(__VA_ARGS__),                                                         \
      PLUMETA_BUS_IN_NAMES(__VA_ARGS__),                                                             \
      PLUMETA_BUS_OUT_SIGNATURE(Kind, Result, __VA_ARGS__),                                          \
      PLUMETA_BUS_OUT_NAMES(Kind, Result, __VA_ARGS__),                                              \
      [](PlumetaZEVDevice& device, const QVariantList& arguments,                                    \
         const DeviceCallContext& context) -> QVariantList {                                         \
        (void)arguments;                                                                             \
        (void)context;                                                                               \
        PLUMETA_MT_FOR_EACH_INDEXED(PLUMETA_DEVICE_LOCAL, PLUMETA_MT_NOTHING, __VA_ARGS__)           \
        QVariantList out = Results([&] {                                                             \
          return device.Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)); \
        });                                                                                          \
        PLUMETA_MT_FOR_EACH(PLUMETA_DEVICE_BACK_##Kind, PLUMETA_MT_NOTHING, __VA_ARGS__)             \
        return out;                                                                                  \
      }},
#define PLUMETA_DEVICE_HOST_METHOD(...) PLUMETA_DEVICE_METHOD(Kind::kHost, __VA_ARGS__)
#define PLUMETA_DEVICE_DEFAULT_METHOD(...) PLUMETA_DEVICE_METHOD(Kind::kDefault, __VA_ARGS__)

// The host interface's rows in slot order, the default interface's, then
// Release on each (the server's own method, which the device does not see).
const DeviceMethod kMethods[] = {
    PLUMETA_HOST_INTERFACE(PLUMETA_DEVICE_HOST_METHOD)  //
    PLUMETA_DEFAULT_INTERFACE(PLUMETA_DEVICE_DEFAULT_METHOD)
        DeviceMethod{Kind::kHost, "Release", "", "", "", "", nullptr},
    DeviceMethod{Kind::kDefault, "Release", "", "", "", "", nullptr},
};

// Maps the kind to the bus interface name used both in introspection and when matching an incoming
// call's interface.
const QString& InterfaceName(const BusNames& names, Kind kind) {
  return kind == Kind::kHost ? names.HostInterface() : names.DefaultInterface();
}

// Indented six spaces to sit inside a method element built by MethodXml.
QString Annotation(const char* name, const QString& value) {
  return QStringLiteral("      <annotation name=\"%1\" value=\"%2\"/>\n").arg(QLatin1String(name), value);
}

QString MethodXml(const BusNames& names, const DeviceMethod& m) {
  QString xml = QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(m.name));
  xml += IntrospectionArgs(m.in_signature, m.in_names, "in");
  xml += IntrospectionArgs(m.out_signature, m.out_names, "out");
  // The method that takes the caller's callback object names its interface.
  if (std::strchr(m.in_signature, 'o') != nullptr) {
    // Any method whose in signature holds an object path gets these two annotations, so a host can
    // learn which interface and identifier its callback object must serve.
    xml += Annotation("com.plumeta.CallbackInterface", names.CallbackInterface());
    xml += Annotation("com.plumeta.CallbackIID", BracedGuid(names.edition().callback_iid));
  }
  xml += QStringLiteral("    </method>\n");
  return xml;
}

// Emits one interface with its identifier annotation, then every table row of that kind in table
// order, so Release comes last in each interface.
QString InterfaceXml(const BusNames& names, Kind kind, StringView iid) {
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(InterfaceName(names, kind));
  xml += QStringLiteral("    <annotation name=\"com.plumeta.IID\" value=\"%1\"/>\n").arg(BracedGuid(iid));
  for (const DeviceMethod& m : kMethods) {
    if (m.interface == kind) xml += MethodXml(names, m);
  }
  xml += QStringLiteral("  </interface>\n");
  return xml;
}

}  // namespace

std::span<const DeviceMethod> DeviceMethods() { return kMethods; }

// Release appears once per interface under the same name; with an empty interface name the host
// interface's Release is returned because its row comes first.
const DeviceMethod* FindDeviceMethod(const BusNames& names, const QString& interface, const QString& member) {
  for (const DeviceMethod& m : kMethods) {
    if (member != QLatin1String(m.name)) continue;
    if (interface.isEmpty() || interface == InterfaceName(names, m.interface)) return &m;
  }
  return nullptr;
}

// Host interface first, then the default interface, each with its own identifier from the edition.
QString DeviceIntrospection(const BusNames& names) {
  return InterfaceXml(names, Kind::kHost, names.edition().interface_iid) +
         InterfaceXml(names, Kind::kDefault, names.edition().default_interface_iid);
}

// Declares exactly the two argumentless members that HandleClassObject answers: CreateInstance
// returning an object path "o" and CLSID returning a braced GUID string "s".
QString ClassObjectIntrospection(const BusNames& names) {
  const Edition& e = names.edition();
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(names.ClassObjectInterface());
  xml +=
      QStringLiteral("    <annotation name=\"com.plumeta.CLSID\" value=\"%1\"/>\n").arg(BracedGuid(e.clsid));
  xml += QStringLiteral("    <annotation name=\"com.plumeta.LIBID\" value=\"%1\"/>\n")
             .arg(BracedGuid(e.library_guid));
  xml += QStringLiteral("    <annotation name=\"com.plumeta.ProgID\" value=\"%1\"/>\n")
             .arg(ToQString(e.prog_id));
  xml += QStringLiteral("    <method name=\"CreateInstance\">\n");
  xml += IntrospectionArgs("o", "object", "out");
  xml += QStringLiteral("    </method>\n");
  xml += QStringLiteral("    <method name=\"CLSID\">\n");
  xml += IntrospectionArgs("s", "result", "out");
  xml += QStringLiteral("    </method>\n");
  xml += QStringLiteral("  </interface>\n");
  return xml;
}

}  // namespace plumeta::bus
