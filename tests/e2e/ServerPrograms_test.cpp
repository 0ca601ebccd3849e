// The eight server programs on a private bus: activation, the class object,
// the device objects and their introspection, who may call, and when a
// server ends.

#include <QDBusObjectPath>

#include "ProgramRig.h"

namespace plumeta::testing {
namespace {

using bus::BusNames;
using bus::ToQString;

const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

// Builds the annotation text that the server puts in its introspection XML, with the GUID wrapped
// in braces. For example, name "com.plumeta.IID" and guid G give <annotation
// name="com.plumeta.IID" value="{G}"/>. The tests search for this exact string, so its quoting and
// spacing must match what the server writes.
QString Annotation(const char* name, StringView guid) {
  return QStringLiteral("<annotation name=\"%1\" value=\"{%2}\"/>").arg(QLatin1String(name), ToQString(guid));
}

// Asks the bus daemon, through this connection, whether the name has an owner at the moment. The
// tests use it after a server ends to show that its bus name was freed.
bool Registered(const QDBusConnection& c, const QString& name) {
  return c.interface()->isServiceRegistered(name);
}

// Uses one bus and one host connection for all editions. For each edition it starts the server
// with a call, checks the introspection, creates a device, reads the log, and waits for the server
// to exit after its only device is released.
TEST(ServerPrograms, EveryBuildIsStartedByTheBusAndServesItsObjects) {
  ProgramRig rig;
  // Every edition's settings key switches the log on (the two revisions of an edition share it).
  QStringList sections;
  for (const Edition* e : editions::All()) {
    // Only second revisions add a section, so each shared key is written once and not twice.
    if (e->SecondRevision())
      sections << ProgramRig::SettingsSection(*e, {QStringLiteral("\"LogEnabled\"=\"1\"")});
  }
  rig.WriteSettings(sections);
  QDBusConnection host = rig.Bus().Connect();
  for (const Edition* e : editions::All()) {
    // The body runs once per edition, so each failure is tagged with that edition's deliverable.
    SCOPED_TRACE(ToUtf8(e->deliverable));
    const BusNames names(*e);
    // Asking the class object for its CLSID starts the server.
    const QDBusMessage clsid = ProgramRig::Call(host, names.BusName(), names.ClassObjectPath(),
                                                names.ClassObjectInterface(), QStringLiteral("CLSID"));
    // This is an ASSERT because the later checks need a running server; it ends the test at the
    // first edition whose server does not reply.
    ASSERT_EQ(clsid.type(), QDBusMessage::ReplyMessage) << clsid.errorMessage().toStdString();
    EXPECT_EQ(clsid.arguments().value(0).toString(),
              QLatin1Char('{') + ToQString(e->clsid) + QLatin1Char('}'));
    // The pid is read while the server is running, so that the same process can be waited on after
    // Release.
    const qint64 pid = rig.ServerPid(host, names.BusName());
    ASSERT_GT(pid, 0);

    const QString class_xml = ProgramRig::Call(host, names.BusName(), names.ClassObjectPath(),
                                               kIntrospectable, QStringLiteral("Introspect"))
                                  .arguments()
                                  .value(0)
                                  .toString();
    EXPECT_TRUE(
        class_xml.contains(QStringLiteral("<interface name=\"%1\">").arg(names.ClassObjectInterface())));
    EXPECT_TRUE(class_xml.contains(Annotation("com.plumeta.CLSID", e->clsid)));

    const RemoteDevice device = RemoteDevice::Create(host, *e);
    // The path ends in "/1" because the previous edition's server was waited out below, so the
    // first device here belongs to a newly started server.
    EXPECT_EQ(device.path, names.ClassObjectPath() + QStringLiteral("/1"));
    const QString xml =
        ProgramRig::Call(host, names.BusName(), device.path, kIntrospectable, QStringLiteral("Introspect"))
            .arguments()
            .value(0)
            .toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"%1\">").arg(names.HostInterface())));
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"%1\">").arg(names.DefaultInterface())));
    EXPECT_TRUE(xml.contains(Annotation("com.plumeta.IID", e->interface_iid)));
    EXPECT_TRUE(xml.contains(Annotation("com.plumeta.IID", e->default_interface_iid)));
    EXPECT_TRUE(xml.contains(Annotation("com.plumeta.CallbackIID", e->callback_iid)));

    // The host interface answers; the object's log starts with its header line.
    const qsizetype logged = rig.LogText().size();
    // The log file is shared by all editions, so only the text after the size read just above is
    // examined. Initialize is given "/" as its object path.
    const QDBusMessage initialized = device.Initialize(QDBusObjectPath(QStringLiteral("/"))).message;
    EXPECT_EQ(initialized.arguments().value(0), QVariant(true)) << initialized.errorMessage().toStdString();
    const QDBusMessage accepts = device.AcceptsDisplayContent().message;
    EXPECT_EQ(accepts.signature(), QStringLiteral("b")) << accepts.errorMessage().toStdString();
    // After the split on "\r\n", lines[0] must be the header and lines[1] the Initialize entry
    // ending in this edition's version.
    const QStringList lines = rig.LogText().mid(logged).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("========Filename========= ==Date== ==Time== ElapsedSecs  DeltaT ====Message===="));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" >Initialize Plumeta V") + ToQString(e->Version())))
        << lines[1].toStdString();
    // Releasing the only object must end the process within kCallMs and drop its bus name.
    ASSERT_TRUE(device.Release().ok());
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
    EXPECT_FALSE(Registered(host, names.BusName()));
  }
}

// A second connection on the same bus is refused for Display, for Release, and even for Introspect
// on an object it did not create. The creator's Release then still succeeds, which shows the
// refused Release removed nothing.
TEST(ServerPrograms, AnotherConnectionIsRefused) {
  ProgramRig rig;
  const BusNames names(editions::k2014);
  QDBusConnection host = rig.Bus().Connect();
  QDBusConnection stranger = rig.Bus().Connect();
  const RemoteDevice device = RemoteDevice::Create(host, editions::k2014);
  const qint64 pid = rig.ServerPid(host, names.BusName());
  // Each pair is an interface and a member. The member is streamed into the failure message so it
  // shows which call was not refused.
  for (const auto& [interface, member] : {std::pair{names.HostInterface(), QStringLiteral("Display")},
                                          std::pair{names.HostInterface(), QStringLiteral("Release")},
                                          std::pair{kIntrospectable, QStringLiteral("Introspect")}}) {
    const QDBusMessage reply = ProgramRig::Call(stranger, names.BusName(), device.path, interface, member);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"))
        << member.toStdString();
  }
  EXPECT_TRUE(device.Release().ok());
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
}

TEST(ServerPrograms, TheCreatorLeavingEndsItsObjectsAndTheServer) {
  ProgramRig rig;
  const BusNames names(editions::k2017_2);
  QDBusConnection host = rig.Bus().Connect();
  // (No RemoteDevice is kept: it would hold the connection open past Disconnect.)
  EXPECT_EQ(RemoteDevice::Create(host, editions::k2017_2).path, QStringLiteral("/PlumetaZEVDevice2016/1"));
  // Objects are numbered in order of creation under the class path, so a second Create gets "/2".
  EXPECT_EQ(RemoteDevice::Create(host, editions::k2017_2).path, QStringLiteral("/PlumetaZEVDevice2016/2"));
  // The first object has its window and its pad open when the host goes.
  {
    // This builds a handle to the existing first object from its path instead of creating a new
    // one. The block ends it before Disconnect.
    const RemoteDevice first(host, editions::k2017_2, QStringLiteral("/PlumetaZEVDevice2016/1"));
    for (const bus::Reply<bool>& reply :
         {first.Initialize(QDBusObjectPath(QStringLiteral("/"))), first.DetectDevice(), first.Display()}) {
      EXPECT_EQ(reply.message.type(), QDBusMessage::ReplyMessage)
          << reply.member.toStdString() << ": " << reply.message.errorMessage().toStdString();
    }
  }
  const qint64 pid = rig.ServerPid(host, names.BusName());
  ASSERT_GT(pid, 0);
  // No Release is sent for either object. Dropping the creator's connection alone must end the
  // server.
  rig.Bus().Disconnect(host);
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
}

TEST(ServerPrograms, AServerStartedByTheBusWithoutACreationEnds) {
  ProgramRig rig;
  const BusNames names(editions::k2015);
  // The server is registered with the bus with an idle-exit argument. A CLSID call starts it but
  // creates no device, so only that setting should make it end and free its name.
  rig.Bus().AddService(names.BusName(), ProgramRig::Program(editions::k2015),
                       {QStringLiteral("--idle-exit-ms=300")});
  QDBusConnection host = rig.Bus().Connect();
  ASSERT_EQ(ProgramRig::Call(host, names.BusName(), names.ClassObjectPath(), names.ClassObjectInterface(),
                             QStringLiteral("CLSID"))
                .type(),
            QDBusMessage::ReplyMessage);
  const qint64 pid = rig.ServerPid(host, names.BusName());
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
  EXPECT_FALSE(Registered(host, names.BusName()));
}

// Without QT_QPA_PLATFORM the program picks its windows' platform: offscreen
// without a display, and offscreen after a display that cannot be reached.
TEST(ServerPrograms, TheProgramChoosesOffscreenWhenNoDisplayIsReachable) {
  // Holds a trace label and the DISPLAY value to set. A null value leaves DISPLAY as the rig's
  // environment already has it.
  struct Case {
    const char* what;
    const char* display;
  };
  for (const Case& c : {Case{"no display", nullptr}, Case{"unreachable display", ":4242"}}) {
    SCOPED_TRACE(c.what);
    // The callback edits the environment given to the rig. Removing QT_QPA_PLATFORM and
    // PLUMETA_UNATTENDED leaves the choice of platform to the program.
    ProgramRig rig([&](QProcessEnvironment& env) {
      env.remove(QStringLiteral("QT_QPA_PLATFORM"));
      env.remove(QStringLiteral("PLUMETA_UNATTENDED"));
      if (c.display) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    });
    const BusNames names(editions::k2018);
    QDBusConnection host = rig.Bus().Connect();
    // A device path coming back shows that the server started even though no display could be
    // reached.
    const RemoteDevice device = RemoteDevice::Create(host, editions::k2018);
    const qint64 pid = rig.ServerPid(host, names.BusName());
    EXPECT_EQ(device.path, QStringLiteral("/PlumetaZEVDevice/1"));
    EXPECT_TRUE(device.Release().ok());
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
  }
}

}  // namespace
}  // namespace plumeta::testing
