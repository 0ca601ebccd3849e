// The introspection data of every build: interface names, identifiers and
// the methods in slot order, read back as a host's tools read them.

#include "adapters/qt/dbus/DeviceInterface.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>

#include "adapters/qt/dbus/BusNames.h"
#include "platform/HostInterfaceMembers.h"
#include "platform/SignatureHostMembers.h"

namespace plumeta::bus {
namespace {

// What an introspection text says: per interface, its annotations and its
// methods in order, each with its argument types ("in:i", "out:s").
struct Introspected {
  // One parsed interface: methods keeps document order, while args and method_annotations are
  // keyed by method name.
  struct Interface {
    std::map<QString, QString> annotations;
    QStringList methods;
    std::map<QString, QStringList> args;
    std::map<QString, std::map<QString, QString>> method_annotations;
  };
  std::map<QString, Interface> interfaces;
  // Set only after the whole text has been read without an XML error.
  bool well_formed = false;
};

// Wraps the fragment in <node> so that several sibling <interface> elements parse as one document.
// It then visits start elements only, filing each arg or annotation under the latest interface and
// method seen.
Introspected Read(const QString& fragment) {
  Introspected result;
  QXmlStreamReader xml(QStringLiteral("<node>") + fragment + QStringLiteral("</node>"));
  Introspected::Interface* interface = nullptr;
  QString method;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    if (xml.name() == QLatin1String("interface")) {
      // operator[] creates the entry, so a second interface element with the same name adds to the
      // first one.
      interface = &result.interfaces[a.value(QStringLiteral("name")).toString()];
      // Clearing method makes annotations that come after <interface> and before its first
      // <method> count as the interface's own; end elements are not tracked.
      method.clear();
    } else if (xml.name() == QLatin1String("method") && interface) {
      method = a.value(QStringLiteral("name")).toString();
      // Elements before the first interface are ignored, because interface is still null.
      interface->methods << method;
    } else if (xml.name() == QLatin1String("arg") && interface) {
      // Each argument is kept as direction:type, so direction "in" with type "i" gives "in:i"; the
      // order within a method is preserved.
      interface->args[method] << a.value(QStringLiteral("direction")).toString() + QLatin1Char(':') +
                                     a.value(QStringLiteral("type")).toString();
    } else if (xml.name() == QLatin1String("annotation") && interface) {
      const QString name = a.value(QStringLiteral("name")).toString();
      const QString value = a.value(QStringLiteral("value")).toString();
      // An empty method means no method has been seen yet in this interface.
      if (method.isEmpty()) {
        interface->annotations[name] = value;
      } else {
        interface->method_annotations[method][name] = value;
      }
    }
  }
  result.well_formed = !xml.hasError();
  // Besides leaving well_formed false, a parse error becomes a test failure that gives the
  // reader's line number.
  if (xml.hasError()) ADD_FAILURE() << xml.errorString().toStdString() << " at " << xml.lineNumber();
  return result;
}

// Identifiers appear in annotations inside braces: a guid G is written "{G}".
QString Braced(StringView guid) { return QLatin1Char('{') + ToQString(guid) + QLatin1Char('}'); }

// For each edition, three introspection texts are checked: the device object with its host and
// default interfaces, the class object, and the callback interface. Every interface name starts
// with the edition's type library.
TEST(DeviceInterface, EveryBuildIntrospectsItsInterfacesAndIdentifiers) {
  // The host interface's methods in slot order, with Release last.
  const QStringList host_methods = {"Initialize",
                                    "DetectDevice",
                                    "GetImage",
                                    "NewDataCheck",
                                    "SaveSigData",
                                    "GetSigData",
                                    "SetSigData",
                                    "Terminate",
                                    "ClearPadDisplay",
                                    "AcceptsDisplayContent",
                                    "SetDisplayContent",
                                    "Display",
                                    "Hide",
                                    "SetAnnotation",
                                    "SetTimeStamp",
                                    "TimeStamp",
                                    "DisableCapture",
                                    "ActivelySigning",
                                    "DoCommand",
                                    "Release"};
  for (const Edition* e : editions::All()) {
    SCOPED_TRACE(ToUtf8(e->deliverable));
    const BusNames names(*e);
    const QString type_library = ToQString(e->type_library);
    const Introspected device = Read(DeviceIntrospection(names));
    ASSERT_TRUE(device.well_formed);
    // Exactly two interfaces on a device object: the host interface and the default one.
    ASSERT_EQ(device.interfaces.size(), 2u);
    // The host interface is named as the type library and the interface name joined by a dot.
    const auto& host = device.interfaces.at(type_library + QLatin1Char('.') + ToQString(e->interface_name));
    EXPECT_EQ(host.annotations.at(QStringLiteral("com.plumeta.IID")), Braced(e->interface_iid));
    EXPECT_EQ(host.methods, host_methods);
    // GetSigData takes three Longs and returns a String, then the by-reference data type as a
    // second out argument.
    EXPECT_EQ(host.args.at(QStringLiteral("GetSigData")),
              (QStringList{"in:i", "in:i", "in:i", "out:s", "out:i"}));
    EXPECT_EQ(host.args.at(QStringLiteral("SetDisplayContent")), QStringList{"in:s"});
    // DoCommand takes a String and three Variants and returns one Variant.
    EXPECT_EQ(host.args.at(QStringLiteral("DoCommand")),
              (QStringList{"in:s", "in:v", "in:v", "in:v", "out:v"}));
    EXPECT_EQ(host.args.at(QStringLiteral("Initialize")), (QStringList{"in:o", "out:b"}));
    // Initialize's object argument carries the callback interface's name and IID, which tell a
    // host what the object it passes must serve.
    const auto& initialize = host.method_annotations.at(QStringLiteral("Initialize"));
    EXPECT_EQ(initialize.at(QStringLiteral("com.plumeta.CallbackInterface")),
              type_library + ".ISignatureHost");
    EXPECT_EQ(initialize.at(QStringLiteral("com.plumeta.CallbackIID")), Braced(e->callback_iid));
    // The default interface's name is the type library, then "._", then the class name.
    const auto& def = device.interfaces.at(type_library + QStringLiteral("._") + ToQString(e->class_name));
    EXPECT_EQ(def.annotations.at(QStringLiteral("com.plumeta.IID")), Braced(e->default_interface_iid));
    EXPECT_EQ(def.methods, (QStringList{"m_SignCaptureForm_RetriggerNewData", "Release"}));

    // The class object introspects separately, with its CLSID, LIBID and ProgID as annotations.
    const Introspected cls = Read(ClassObjectIntrospection(names));
    ASSERT_TRUE(cls.well_formed);
    const auto& co = cls.interfaces.at(type_library + QStringLiteral(".ClassObject"));
    EXPECT_EQ(co.annotations.at(QStringLiteral("com.plumeta.CLSID")), Braced(e->clsid));
    EXPECT_EQ(co.annotations.at(QStringLiteral("com.plumeta.LIBID")), Braced(e->library_guid));
    EXPECT_EQ(co.annotations.at(QStringLiteral("com.plumeta.ProgID")), ToQString(e->prog_id));
    EXPECT_EQ(co.methods, (QStringList{"CreateInstance", "CLSID"}));

    const Introspected callback = Read(CallbackIntrospection(names));
    ASSERT_TRUE(callback.well_formed);
    const auto& cb = callback.interfaces.at(type_library + QStringLiteral(".ISignatureHost"));
    EXPECT_EQ(cb.annotations.at(QStringLiteral("com.plumeta.IID")), Braced(e->callback_iid));
    EXPECT_EQ(cb.methods,
              (QStringList{"DeviceErrorNotification", "NewDataNotification", "NextSignature",
                           "PreviousSignature", "NextSignatureEnabled", "PreviousSignatureEnabled",
                           "Reserved7", "DisplayClosing", "Reserved9", "ClearCurrent"}));
    EXPECT_EQ(cb.args.at(QStringLiteral("DisplayClosing")), QStringList{"in:b"});

    // The bus name is the ProgID, and the class object sits at "/" plus the class name.
    EXPECT_EQ(names.BusName(), ToQString(e->prog_id));
    EXPECT_EQ(names.ClassObjectPath(), QLatin1Char('/') + ToQString(e->class_name));
  }
}

// The bus form of a table's member, from its description: the in arguments'
// types, then the out arguments' (the result, then each by-reference
// parameter but a property put's).
QStringList ArgsOf(const members::Member& m) {
  // Maps a table type to its bus signature; any other type records a failure and yields an empty
  // string.
  auto sig = [&](members::Type t) -> QString {
    switch (t) {
      case members::Type::Boolean:
        return QStringLiteral("b");
      case members::Type::Long:
        return QStringLiteral("i");
      case members::Type::String:
        return QStringLiteral("s");
      case members::Type::Variant:
        return QStringLiteral("v");
      case members::Type::Object:
        return QStringLiteral("o");
      default:
        ADD_FAILURE() << "no bus type for a parameter of " << m.name;
        return QString();
    }
  };
  QStringList args;
  // In arguments come first in parameter order, then the result, then each by-reference parameter
  // again as an out argument, except for a property put. For example, three by-value Longs, a
  // String result and a by-reference Long give in:i in:i in:i out:s out:i.
  for (int i = 0; i < m.param_count; ++i) args << QStringLiteral("in:") + sig(m.params[i].type);
  if (m.result != members::Type::Void) args << QStringLiteral("out:") + sig(m.result);
  for (int i = 0; i < m.param_count; ++i) {
    if (m.params[i].pass == members::Pass::ByRef && m.kind != members::Kind::PropertyPut)
      args << QStringLiteral("out:") + sig(m.params[i].type);
  }
  return args;
}

// The bus uses each member's cpp_name, not its name.
QString NameOf(const members::Member& m) { return QString::fromLatin1(m.cpp_name.data(), m.cpp_name.size()); }

// Every interface on the bus lists the members of its table in slot order,
// under the C++ names, with the arguments the table's types give.
TEST(DeviceInterface, TheInterfacesFollowTheirMemberTables) {
  const BusNames names(editions::k2014);
  const Introspected device = Read(DeviceIntrospection(names));
  const Introspected callback = Read(CallbackIntrospection(names));
  struct Case {
    const Introspected::Interface& interface;
    std::span<const members::Member> table;
    bool release;
  };
  // The device interfaces list one Release beyond their tables; the callback interface has none.
  for (const Case& c :
       {Case{device.interfaces.at(names.HostInterface()), members::kHostInterface, true},
        Case{device.interfaces.at(names.DefaultInterface()), members::kDefaultInterface, true},
        Case{callback.interfaces.at(names.CallbackInterface()), members::kSignatureHost, false}}) {
    QStringList expected;
    for (const members::Member& m : c.table) {
      expected << NameOf(m);
      const auto args = c.interface.args.find(NameOf(m));
      // A member with no <arg> has no entry in args, and that missing case compares as an empty
      // list.
      EXPECT_EQ(args == c.interface.args.end() ? QStringList() : args->second, ArgsOf(m)) << m.name;
    }
    if (c.release) expected << QStringLiteral("Release");
    EXPECT_EQ(c.interface.methods, expected);
  }
}

// ObjectNumber accepts only a decimal number above zero, with no sign or leading zero, that forms
// the single segment right below the class object's path. Even 18446744073709551615 is refused, as
// are paths whose prefix only looks like the class object's.
TEST(BusNames, ObjectNumbersAreDigitsDirectlyBelowTheClassObject) {
  const BusNames names(editions::k2018_2);
  // For a valid number, ObjectPath and ObjectNumber are inverses: 12 gives "/PlumetaZEVDevice/12"
  // and back.
  EXPECT_EQ(names.ObjectPath(12), QStringLiteral("/PlumetaZEVDevice/12"));
  EXPECT_EQ(names.ObjectNumber(QStringLiteral("/PlumetaZEVDevice/12")), 12u);
  EXPECT_EQ(names.ObjectNumber(QStringLiteral("/PlumetaZEVDevice/18446744073709551615")), std::nullopt);
  for (const char* bad : {"/PlumetaZEVDevice", "/PlumetaZEVDevice/", "/PlumetaZEVDevice/0",
                          "/PlumetaZEVDevice/07", "/PlumetaZEVDevice/1/2", "/PlumetaZEVDevice2015/1",
                          "/PlumetaZEVDevicex/1", "/PlumetaZEVDevice/-1", "/PlumetaZEVDevice/1a"}) {
    EXPECT_EQ(names.ObjectNumber(QString::fromLatin1(bad)), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace plumeta::bus
