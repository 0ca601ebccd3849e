#include "adapters/qt/dbus/DeviceInterface.h"

#include <QDBusVariant>
#include <QStringList>
#include <array>

#include "adapters/qt/dbus/BusVariant.h"
#include "device/PlumetaZEVDevice.h"

namespace plumeta::bus {
namespace {

using Kind = DeviceInterfaceKind;
using Args = QVariantList;
using Ctx = DeviceCallContext;

String Text(const QVariant& v) { return FromQString(v.toString()); }
std::int32_t Int(const QVariant& v) { return static_cast<std::int32_t>(v.toInt()); }
Variant Var(const QVariant& v) { return FromBusVariant(v.value<QDBusVariant>()); }
QVariant Out(bool b) { return QVariant::fromValue(b); }
QVariant Out(const String& s) { return QVariant::fromValue(ToQString(s)); }

const std::array<DeviceMethod, 22> kMethods{{
    {Kind::kHost, "Initialize", "o", "SignatureHost", "b", "result",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx& c) -> Args {
       return {Out(d.Initialize(c.host(a[0].value<QDBusObjectPath>())))};
     }},
    {Kind::kHost, "DetectDevice", "", "", "b", "result",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args { return {Out(d.DetectDevice())}; }},
    {Kind::kHost, "GetImage", "ii", "ImageXSize,ImageYSize", "s", "result",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       return {Out(d.GetImage(Int(a[0]), Int(a[1])))};
     }},
    {Kind::kHost, "NewDataCheck", "", "", "b", "result",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args { return {Out(d.NewDataCheck())}; }},
    {Kind::kHost, "SaveSigData", "ss", "i_SigPath,DocumentHash", "b", "result",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       return {Out(d.SaveSigData(Text(a[0]), Text(a[1])))};
     }},
    {Kind::kHost, "GetSigData", "iii", "DataType,ImageXSize,ImageYSize", "si", "result,DataType",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       std::int32_t data_type = Int(a[0]);
       const String result = d.GetSigData(data_type, Int(a[1]), Int(a[2]));
       return {Out(result), QVariant::fromValue(static_cast<int>(data_type))};
     }},
    {Kind::kHost, "SetSigData", "iss", "DataType,data,DocumentHash", "b", "result",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       return {Out(d.SetSigData(Int(a[0]), Text(a[1]), Text(a[2])))};
     }},
    {Kind::kHost, "Terminate", "", "", "", "",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args {
       d.Terminate();
       return {};
     }},
    {Kind::kHost, "ClearPadDisplay", "", "", "", "",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args {
       d.ClearPadDisplay();
       return {};
     }},
    {Kind::kHost, "AcceptsDisplayContent", "", "", "b", "result",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args { return {Out(d.AcceptsDisplayContent())}; }},
    {Kind::kHost, "SetDisplayContent", "s", "RHS", "", "",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       String rhs = Text(a[0]);
       d.SetDisplayContent(rhs);
       return {};
     }},
    {Kind::kHost, "Display", "", "", "b", "result",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args { return {Out(d.Display())}; }},
    {Kind::kHost, "Hide", "", "", "", "",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args {
       d.Hide();
       return {};
     }},
    {Kind::kHost, "SetAnnotation", "s", "newAnnotation", "", "",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       d.SetAnnotation(Text(a[0]));
       return {};
     }},
    {Kind::kHost, "SetTimeStamp", "s", "newTimeStamp", "", "",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       d.SetTimeStamp(Text(a[0]));
       return {};
     }},
    {Kind::kHost, "TimeStamp", "", "", "s", "result",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args { return {Out(d.TimeStamp())}; }},
    {Kind::kHost, "DisableCapture", "", "", "", "",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args {
       d.DisableCapture();
       return {};
     }},
    {Kind::kHost, "ActivelySigning", "", "", "b", "result",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args { return {Out(d.ActivelySigning())}; }},
    {Kind::kHost, "DoCommand", "svvv", "FunctionName,Attachment1,Attachment2,Attachment3", "v", "result",
     [](PlumetaZEVDevice& d, const Args& a, const Ctx&) -> Args {
       const Variant a1 = Var(a[1]), a2 = Var(a[2]), a3 = Var(a[3]);
       return {QVariant::fromValue(ToBusVariant(d.DoCommand(Text(a[0]), a1, a2, a3)))};
     }},
    {Kind::kDefault, "m_SignCaptureForm_RetriggerNewData", "", "", "", "",
     [](PlumetaZEVDevice& d, const Args&, const Ctx&) -> Args {
       d.m_SignCaptureForm_RetriggerNewData();
       return {};
     }},
    {Kind::kHost, "Release", "", "", "", "", nullptr},
    {Kind::kDefault, "Release", "", "", "", "", nullptr},
}};

const QString& InterfaceName(const BusNames& names, Kind kind) {
  return kind == Kind::kHost ? names.HostInterface() : names.DefaultInterface();
}

QString Annotation(const char* name, const QString& value) {
  return QStringLiteral("      <annotation name=\"%1\" value=\"%2\"/>\n").arg(QLatin1String(name), value);
}

// The <arg> lines of one direction: one per signature element, named in order.
QString ArgLines(const char* signature, const char* names, const char* direction) {
  QString xml;
  const QStringList arg_names = QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QString types = QString::fromLatin1(signature);
  for (qsizetype i = 0; i < types.size(); ++i) {
    xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"%3\"/>\n")
               .arg(arg_names.value(i), types.mid(i, 1), QLatin1String(direction));
  }
  return xml;
}

QString MethodXml(const BusNames& names, const DeviceMethod& m) {
  QString xml = QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(m.name));
  xml += ArgLines(m.in_signature, m.in_names, "in");
  xml += ArgLines(m.out_signature, m.out_names, "out");
  if (QLatin1String(m.name) == QLatin1String("Initialize")) {
    xml += Annotation("com.plumeta.CallbackInterface", names.CallbackInterface());
    xml += Annotation("com.plumeta.CallbackIID", BracedGuid(names.edition().callback_iid));
  }
  xml += QStringLiteral("    </method>\n");
  return xml;
}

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

const DeviceMethod* FindDeviceMethod(const BusNames& names, const QString& interface, const QString& member) {
  for (const DeviceMethod& m : kMethods) {
    if (member != QLatin1String(m.name)) continue;
    if (interface.isEmpty() || interface == InterfaceName(names, m.interface)) return &m;
  }
  return nullptr;
}

QString DeviceIntrospection(const BusNames& names) {
  return InterfaceXml(names, Kind::kHost, names.edition().interface_iid) +
         InterfaceXml(names, Kind::kDefault, names.edition().default_interface_iid);
}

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
  xml += ArgLines("o", "object", "out");
  xml += QStringLiteral("    </method>\n");
  xml += QStringLiteral("    <method name=\"CLSID\">\n");
  xml += ArgLines("s", "result", "out");
  xml += QStringLiteral("    </method>\n");
  xml += QStringLiteral("  </interface>\n");
  return xml;
}

QString CallbackIntrospection(const BusNames& names) {
  struct Callback {
    const char* name;
    const char* in;
    const char* in_names;
    const char* out;
  };
  static constexpr Callback kCallbacks[] = {
      {"DeviceErrorNotification", "", "", ""},
      {"NewDataNotification", "", "", ""},
      {"NextSignature", "", "", "v"},
      {"PreviousSignature", "", "", "v"},
      {"NextSignatureEnabled", "", "", "b"},
      {"PreviousSignatureEnabled", "", "", "b"},
      {"Reserved7", "", "", ""},
      {"DisplayClosing", "b", "closing", ""},
      {"Reserved9", "", "", ""},
      {"ClearCurrent", "", "", ""},
  };
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(names.CallbackInterface());
  xml += QStringLiteral("    <annotation name=\"com.plumeta.IID\" value=\"%1\"/>\n")
             .arg(BracedGuid(names.edition().callback_iid));
  for (const Callback& c : kCallbacks) {
    xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(c.name));
    xml += ArgLines(c.in, c.in_names, "in");
    xml += ArgLines(c.out, "result", "out");
    xml += QStringLiteral("    </method>\n");
  }
  xml += QStringLiteral("  </interface>\n");
  return xml;
}

}  // namespace plumeta::bus
