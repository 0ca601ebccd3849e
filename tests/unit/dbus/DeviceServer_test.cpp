// The class object and the device objects on a private bus: creation, the
// method table, who may call, what a failed call answers, and the end of
// objects and of the server.

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRegularExpression>

#include "BusFixture.h"
#include "adapters/qt/dbus/BusErrors.h"
#include "adapters/qt/dbus/DeviceInterface.h"

namespace plumeta::testing {
namespace {

using bus::DeviceServer;

// Joins a reply's error name and message with a space, for failure output.
QString ErrorText(const QDBusMessage& reply) {
  return reply.errorName() + QLatin1Char(' ') + reply.errorMessage();
}

// Asks the bus through this connection whether the name has an owner; value() waits for the
// answer.
bool HasName(const QDBusConnection& connection, const QString& name) {
  return connection.interface()->isServiceRegistered(name).value();
}

// Uses BusFixture unchanged.
class DeviceServerTest : public BusFixture {};

TEST_F(DeviceServerTest, ClassObjectCreatesNumberedObjectsAndTellsItsClsid) {
  // The class object's CLSID member answers with the braced CLSID as its first argument.
  const QDBusMessage clsid = Call(host_->Connection(), QStringLiteral("/PlumetaZEVDevice2015"),
                                  QStringLiteral("PlumetaZEV2.ClassObject"), QStringLiteral("CLSID"));
  ASSERT_EQ(clsid.type(), QDBusMessage::ReplyMessage) << ErrorText(clsid).toStdString();
  EXPECT_EQ(clsid.arguments().value(0).toString(), QStringLiteral("{CFF5676C-283B-4DE5-B058-15436188A7EC}"));
  EXPECT_EQ(created_, 0);  // asking for the CLSID creates nothing

  // Object numbers start at 1 and rise by one with each creation.
  const QString first = Create(host_->Connection());
  const QString second = Create(host_->Connection());
  EXPECT_EQ(first, QStringLiteral("/PlumetaZEVDevice2015/1"));
  EXPECT_EQ(second, QStringLiteral("/PlumetaZEVDevice2015/2"));
  EXPECT_EQ(created_, 2);  // one creation step each
  // A released number is never given again.
  ASSERT_EQ(CallHost(second, QStringLiteral("Release")).type(), QDBusMessage::ReplyMessage);
  // After 2 is released, the next creation gets 3, not 2, leaving objects 1 and 3.
  EXPECT_EQ(Create(host_->Connection()), QStringLiteral("/PlumetaZEVDevice2015/3"));
  EXPECT_EQ(server_->ObjectCount(), 2u);
  // The bus name is the ProgID.
  EXPECT_TRUE(HasName(host_->Connection(), QStringLiteral("PlumetaZEV2.PlumetaZEVDevice2015")));
}

// Every method of the table answers with its out signature (on either
// interface name, or with none), so dispatch and introspection agree.
TEST_F(DeviceServerTest, EveryMethodAnswersWithItsSignature) {
  const QString path = Create(host_->Connection());
  // Calls each table method except Release with neutral arguments built from its in signature: 'i'
  // gives 0, 's' an empty string, 'o' "/", and 'v' a variant of 0. Each is called under its own
  // interface and with none, and each must answer with exactly its out signature.
  for (const bus::DeviceMethod& m : bus::DeviceMethods()) {
    // Release would end the object that the rest of the loop keeps calling.
    if (bus::IsRelease(m)) continue;
    SCOPED_TRACE(m.name);
    QVariantList args;
    for (const char c : std::string_view(m.in_signature)) {
      switch (c) {
        case 'i':
          args << QVariant::fromValue(0);
          break;
        case 's':
          args << QVariant::fromValue(QString());
          break;
        case 'o':
          args << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
          break;
        case 'v':
          args << QVariant::fromValue(QDBusVariant(QVariant::fromValue(0)));
          break;
        default:
          // FAIL returns from the test, so a signature letter not handled here ends the test.
          FAIL() << "no test value for " << c;
      }
    }
    const QString interface =
        m.interface == bus::DeviceInterfaceKind::kHost ? Names().HostInterface() : Names().DefaultInterface();
    // An empty interface name makes the call by member name alone.
    for (const QString& via : {interface, QString()}) {
      const QDBusMessage reply = Call(host_->Connection(), path, via, QString::fromLatin1(m.name), args);
      ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << ErrorText(reply).toStdString();
      EXPECT_EQ(reply.signature(), QLatin1String(m.out_signature));
    }
  }
  // DoCommand's result is a variant holding the Integer 0 of a call before Initialize.
  const QDBusMessage reply =
      CallHost(path, QStringLiteral("DoCommand"),
               {QStringLiteral("HWND"), QVariant::fromValue(QDBusVariant(QVariant::fromValue(1))),
                QVariant::fromValue(QDBusVariant(QVariant::fromValue(QStringLiteral("x")))),
                QVariant::fromValue(QDBusVariant(QVariant::fromValue(QVariantList())))});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << ErrorText(reply).toStdString();
  // The result variant holds a Short, that is, a 16-bit Integer 0.
  EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().metaType().id(), QMetaType::Short);
}

// Only the connection that created an object may call it. Any other connection gets AccessDenied
// with "70: Permission denied", even for Release and Introspect, while the class object stays open
// to every connection.
TEST_F(DeviceServerTest, OnlyTheCreatingConnectionMayCallItsObject) {
  const QString path = Create(host_->Connection());
  // A second connection to the same private bus, with its own unique name.
  QDBusConnection stranger = bus_.Connect();
  const QString introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
  struct Case {
    QString interface, member;
  };
  for (const Case& c :
       {Case{Names().HostInterface(), QStringLiteral("Display")},
        Case{Names().HostInterface(), QStringLiteral("Release")},
        Case{Names().DefaultInterface(), QStringLiteral("m_SignCaptureForm_RetriggerNewData")},
        Case{introspectable, QStringLiteral("Introspect")}}) {
    SCOPED_TRACE(c.member.toStdString());
    const QDBusMessage reply = Call(stranger, path, c.interface, c.member);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("70: Permission denied"));
  }
  EXPECT_EQ(server_->ObjectCount(), 1u);  // the refused Release changed nothing
  // The class object is anyone's: the stranger gets objects of its own.
  EXPECT_EQ(Create(stranger), QStringLiteral("/PlumetaZEVDevice2015/2"));
  // The owner introspects its object.
  const QDBusMessage xml = Call(host_->Connection(), path, introspectable, QStringLiteral("Introspect"));
  ASSERT_EQ(xml.type(), QDBusMessage::ReplyMessage);
  // The owner's introspection of the object includes the host interface's IID annotation in
  // braces.
  EXPECT_TRUE(xml.arguments().value(0).toString().contains(QStringLiteral(
      "<annotation name=\"com.plumeta.IID\" value=\"{1F954FEB-2DDD-4E14-9401-4ABDF6A23B2C}\"/>")));
}

// Bus-level failures answer with the automation error in the error's name and message.
TEST_F(DeviceServerTest, FailedCallsCarryTheAutomationError) {
  // One live object and one released object, so both kinds of path can be tried; only the live one
  // should remain at the end.
  const QString path = Create(host_->Connection());
  const QString released = Create(host_->Connection());
  ASSERT_EQ(CallHost(released, QStringLiteral("Release")).type(), QDBusMessage::ReplyMessage);
  const QString cls = Names().ClassObjectPath();
  struct Case {
    const char* what;
    QString path, interface, member;
    QVariantList args;
    QString name, message;
  };
  // An automation error travels as "com.plumeta.Automation.Error" plus its number, with a message
  // that starts with the number. For example, 13 gives Error13 and "13: Type mismatch".
  const QString gone_name = QStringLiteral("com.plumeta.Automation.Error91");
  const QString gone = QStringLiteral("91: Object variable or With block variable not set");
  const QString mismatch_name = QStringLiteral("com.plumeta.Automation.Error13");
  const QString mismatch = QStringLiteral("13: Type mismatch");
  const QString member_name = QStringLiteral("com.plumeta.Automation.Error438");
  const QString member = QStringLiteral("438: Object doesn't support this property or method");
  const QString host = Names().HostInterface();
  // Paths that name no live object give 91: released, never created, 0, a leading zero, not
  // digits, or below an object. Wrong argument types or counts give 13. A member unknown to the
  // addressed interface gives 438, even one that the other interface has.
  const Case cases[] = {
      {"released object", released, host, QStringLiteral("Display"), {}, gone_name, gone},
      {"released object, Release again", released, host, QStringLiteral("Release"), {}, gone_name, gone},
      {"never created", cls + QStringLiteral("/99"), host, QStringLiteral("Display"), {}, gone_name, gone},
      {"number 0", cls + QStringLiteral("/0"), host, QStringLiteral("Display"), {}, gone_name, gone},
      {"leading zero", cls + QStringLiteral("/01"), host, QStringLiteral("Display"), {}, gone_name, gone},
      {"not a number", cls + QStringLiteral("/x"), host, QStringLiteral("Display"), {}, gone_name, gone},
      {"below an object", path + QStringLiteral("/1"), host, QStringLiteral("Display"), {}, gone_name, gone},
      {"argument types",
       path,
       host,
       QStringLiteral("GetSigData"),
       {QStringLiteral("1"), QVariant::fromValue(0), QVariant::fromValue(0)},
       mismatch_name,
       mismatch},
      {"argument count",
       path,
       host,
       QStringLiteral("GetImage"),
       {QVariant::fromValue(1)},
       mismatch_name,
       mismatch},
      {"unknown member", path, host, QStringLiteral("Nope"), {}, member_name, member},
      {"member of the other interface",
       path,
       host,
       QStringLiteral("m_SignCaptureForm_RetriggerNewData"),
       {},
       member_name,
       member},
      {"unknown interface",
       path,
       QStringLiteral("PlumetaZEV2.Other"),
       QStringLiteral("Display"),
       {},
       member_name,
       member},
      {"class object member",
       cls,
       Names().ClassObjectInterface(),
       QStringLiteral("Display"),
       {},
       member_name,
       member},
      {"class object arguments",
       cls,
       Names().ClassObjectInterface(),
       QStringLiteral("CreateInstance"),
       {QVariant::fromValue(1)},
       mismatch_name,
       mismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case is sent from the owning connection, so access control never decides the outcome.
    const QDBusMessage reply = Call(host_->Connection(), c.path, c.interface, c.member, c.args);
    EXPECT_EQ(reply.errorName(), c.name);
    EXPECT_EQ(reply.errorMessage(), c.message);
  }
  // Nothing above created or dropped an object.
  EXPECT_EQ(server_->ObjectCount(), 1u);
  // Still two creations, so none of the failed calls created anything.
  EXPECT_EQ(created_, 2);
}

// When a host's connection leaves, each of its objects is released and ObjectReleased is emitted
// with true. The server keeps running while another connection owns objects. An explicit Release
// of the last object emits false, gives up the bus name and emits Finished.
TEST_F(DeviceServerTest, ObjectsOfALeavingConnectionEndAndTheLastObjectEndsTheServer) {
  QSignalSpy released(server_.get(), &DeviceServer::ObjectReleased);
  QSignalSpy finished(server_.get(), &DeviceServer::Finished);
  // A second host on the same bus, which owns b1.
  auto other = std::make_unique<TestHost>(bus_.Address(), Names().CallbackInterface());
  const QString a1 = Create(host_->Connection());
  const QString a2 = Create(host_->Connection());
  const QString b1 = Create(other->Connection());
  // Kept as a weak pointer so the check below shows the device was destroyed, not only dropped
  // from the server.
  std::weak_ptr<PlumetaZEVDevice> device = server_->DeviceAt(a1);
  ASSERT_FALSE(device.expired());

  host_->Leave();
  // The release happens once the bus reports the departure, so the test waits for both signals.
  ASSERT_TRUE(WaitFor([&] { return released.count() == 2; }, kCallMs));
  EXPECT_EQ(released[0], (QVariantList{a1, true}));
  EXPECT_EQ(released[1], (QVariantList{a2, true}));
  EXPECT_TRUE(device.expired());  // released, not only forgotten
  EXPECT_EQ(server_->ObjectCount(), 1u);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(HasName(other->Connection(), Names().BusName()));

  // The last object goes: the name is released and the server is finished.
  ASSERT_EQ(Call(other->Connection(), b1, Names().DefaultInterface(), QStringLiteral("Release")).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(released[2], (QVariantList{b1, false}));
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(HasName(other->Connection(), Names().BusName()));
  // A creation that still reaches it is refused, so that the host can start a new server.
  const QDBusMessage late =
      Call(other->Connection(), Names().ClassObjectPath(), Names().ClassObjectInterface(),
           QStringLiteral("CreateInstance"), {}, server_connection_.baseService());
  // After Finished, a CreateInstance sent straight to the server's unique name is refused with
  // error 429, though the count shows the request still reached it.
  EXPECT_EQ(late.errorName(), QStringLiteral("com.plumeta.Automation.Error429"));
  EXPECT_EQ(created_, 3);
}

// A server whose bus goes away ends every object as if its owner had left,
// and is finished rather than waiting forever.
TEST_F(DeviceServerTest, LosingTheBusEndsEveryObject) {
  QSignalSpy released(server_.get(), &DeviceServer::ObjectReleased);
  QSignalSpy finished(server_.get(), &DeviceServer::Finished);
  const QString path = Create(host_->Connection());
  // Killing the bus daemon must lead the server to release its object as if the owner had left,
  // then finish; the 20000 ms wait gives time for the lost bus to be noticed.
  bus_.Kill();
  ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 20000));
  ASSERT_EQ(released.count(), 1);
  EXPECT_EQ(released[0], (QVariantList{path, true}));
  EXPECT_EQ(server_->ObjectCount(), 0u);
}

// While a callback waits for the host, the server goes on serving: the host
// fetches the signature inside its NewDataNotification.
TEST_F(DeviceServerTest, HostCallsBackInsideACallback) {
  // Initialize with the test host's callback path gives the device its m_Host.
  const QString path = Create(host_->Connection());
  const QDBusMessage init =
      CallHost(path, QStringLiteral("Initialize"), {QVariant::fromValue(QDBusObjectPath(TestHost::Path()))});
  ASSERT_EQ(init.type(), QDBusMessage::ReplyMessage) << ErrorText(init).toStdString();
  const std::shared_ptr<PlumetaZEVDevice> device = server_->DeviceAt(path);
  ASSERT_TRUE(device->m_Host);

  QString fetched;
  // This handler runs while the server is still inside its outgoing NewDataNotification call.
  // GetSigData can get an answer only if the server keeps serving incoming calls during that wait.
  host_->On(QStringLiteral("NewDataNotification"),
            [&](const QDBusMessage& call, const QDBusConnection& connection) {
              // A plain blocking call: the host's thread waits, the server must not.
              QDBusMessage get = QDBusMessage::createMethodCall(
                  Names().BusName(), path, Names().HostInterface(), QStringLiteral("GetSigData"));
              get.setArguments({QVariant::fromValue(1), QVariant::fromValue(300), QVariant::fromValue(100)});
              // QDBus::Block waits for the reply without running an event loop on this side.
              const QDBusMessage got = connection.call(get, QDBus::Block, kCallMs);
              fetched = got.type() == QDBusMessage::ReplyMessage ? QStringLiteral("reply ") + got.signature()
                                                                 : ErrorText(got);
              return call.createReply();
            });
  // The window's Accept handler calls the host as the device does.
  device->m_Host->NewDataNotification();
  // A reply of signature "si" shows the nested GetSigData was served.
  EXPECT_EQ(fetched, QStringLiteral("reply si"));
  EXPECT_EQ(host_->Calls(), QStringList{QStringLiteral("NewDataNotification")});

  // "/" is no callback object.
  ASSERT_EQ(CallHost(path, QStringLiteral("Initialize"),
                     {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))})
                .type(),
            QDBusMessage::ReplyMessage);
  // Initialize with "/" leaves the device without a callback host.
  EXPECT_FALSE(device->m_Host);
}

// An activated server with a 200 ms idle limit: it ends unless an object is created within that
// time.
class ActivatedServerTest : public BusFixture {
 protected:
  ActivatedServerTest()
      : BusFixture([] {
          DeviceServer::Options o;
          o.activated = true;
          o.idle_exit_ms = 200;
          return o;
        }()) {}
};

TEST_F(ActivatedServerTest, WithoutACreationWithinTheIdleTimeTheServerEnds) {
  QSignalSpy finished(server_.get(), &DeviceServer::Finished);
  // Asking for the CLSID is no creation.
  Call(host_->Connection(), Names().ClassObjectPath(), Names().ClassObjectInterface(),
       QStringLiteral("CLSID"));
  // Waits up to kCallMs for Finished, then checks that the bus name was released.
  ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, kCallMs));
  EXPECT_FALSE(HasName(host_->Connection(), Names().BusName()));
}

TEST_F(ActivatedServerTest, ACreationKeepsTheServer) {
  QSignalSpy finished(server_.get(), &DeviceServer::Finished);
  Create(host_->Connection());
  // A predicate that is never true makes WaitFor run the event loop for the full 500 ms, more than
  // twice the idle limit.
  WaitFor([] { return false; }, 500);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(HasName(host_->Connection(), Names().BusName()));
}

}  // namespace
}  // namespace plumeta::testing
