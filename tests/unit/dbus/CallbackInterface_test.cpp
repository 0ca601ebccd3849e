// The callback interface from both ends: the server's BusSignatureHost calls
// a host object that ServeCallback serves, both made from the callback
// interface's table, so every member, argument and result crosses as the
// table says; and what a host object answers to calls that do not fit.

#include "adapters/qt/dbus/CallbackInterface.h"

#include <QDBusObjectPath>
#include <QDBusVirtualObject>

#include "BusFixture.h"
#include "adapters/qt/dbus/BusSignatureHost.h"
#include "fakes/RecordingSignatureHost.h"

namespace plumeta::testing {
namespace {

// A host's callback object that serves the interface from the table.
class ServedObject : public QDBusVirtualObject {
 public:
  // Only references are held, so names and host must outlive this object; the fixture declares
  // names_ and answers_ before object_ for that reason.
  ServedObject(const bus::BusNames& names, SignatureHost& host) : names_(names), host_(host) {}
  // Every path of this object introspects as the callback interface, from the XML that
  // bus::CallbackIntrospection builds.
  QString introspect(const QString&) const override { return bus::CallbackIntrospection(names_); }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // Anything but a method call is left to Qt by returning false. Every method call, even one for
    // an unknown member, goes to ServeCallback, which sends the answer itself, hence true.
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    bus::ServeCallback(host_, message, connection);
    return true;
  }

 private:
  const bus::BusNames& names_;
  SignatureHost& host_;
};

class CallbackInterfaceTest : public BusFixture {
 protected:
  void SetUp() override {
    BusFixture::SetUp();
    // The host side gets its own connection to the private bus, apart from the server's, so each
    // call really crosses the bus.
    host_connection_ = bus_.Connect();
    ASSERT_TRUE(host_connection_.registerVirtualObject(kPath, &object_));
  }
  void TearDown() override {
    // The object is unregistered before the base tears down the bus, the reverse of the order in
    // SetUp.
    host_connection_.unregisterObject(kPath);
    BusFixture::TearDown();
  }

  QDBusMessage CallObject(const QString& member, const QVariantList& arguments = {}) {
    // Calls go from the server's connection to the host connection's unique name, the way the
    // server reaches a host's callback object.
    return Call(server_connection_, kPath, Names().CallbackInterface(), member, arguments,
                host_connection_.baseService());
  }

  const QString kPath = QStringLiteral("/served");
  fakes::RecordingSignatureHost answers_;
  const bus::BusNames names_{editions::k2015_2};
  // object_ is built from names_ and answers_, so those two members must stay declared above it.
  ServedObject object_{names_, answers_};
  // SetUp replaces this with a real connection to the private bus.
  QDBusConnection host_connection_{QString()};
};

TEST_F(CallbackInterfaceTest, TheServersCallsReachTheHostsMembersWithTheirArgumentsAndResults) {
  // Canned answers: NextSignatureEnabled gives true, and the two signature members give a String
  // and a Long. PreviousSignatureEnabled is not set, and the test expects false from it.
  answers_.next_enabled = true;
  answers_.next_result = String(u"box 2");
  answers_.previous_result = std::int32_t{4};
  // The server's proxy for the host's object at kPath; each member becomes a call over
  // server_connection_ that waits at most kCallMs.
  bus::BusSignatureHost host(server_connection_, host_connection_.baseService(), kPath,
                             Names().CallbackInterface(), kCallMs);
  host.DeviceErrorNotification();
  host.NewDataNotification();
  EXPECT_EQ(host.NextSignature(), Variant(String(u"box 2")));
  EXPECT_EQ(host.PreviousSignature(), Variant(std::int32_t{4}));
  EXPECT_TRUE(host.NextSignatureEnabled());
  EXPECT_FALSE(host.PreviousSignatureEnabled());
  host.Reserved7();
  host.DisplayClosing(true);
  host.Reserved9();
  host.ClearCurrent();
  // The recorder logs each member in call order, and DisplayClosing with its argument, so one list
  // checks arrival, order and the Boolean.
  EXPECT_EQ(answers_.calls,
            (std::vector<std::string>{"DeviceErrorNotification", "NewDataNotification", "NextSignature",
                                      "PreviousSignature", "NextSignatureEnabled", "PreviousSignatureEnabled",
                                      "Reserved7", "DisplayClosing(True)", "Reserved9", "ClearCurrent"}));

  // A member that fails reaches the server as its automation error.
  answers_.Fail("ClearCurrent", 5);
  // Once Fail("ClearCurrent", 5) is set, the host's member fails with 5, and that number must
  // reach the server as an AutomationError.
  try {
    host.ClearCurrent();
    ADD_FAILURE() << "ClearCurrent did not fail";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 5);
  }
}

// ServeCallback refuses calls that do not match the table before any host member runs. An unknown
// member gets UnknownMethod; a wrong argument count gets InvalidArgs naming the expected form.
TEST_F(CallbackInterfaceTest, CallsThatDoNotFitTheTableAreRefused) {
  const QDBusMessage unknown = CallObject(QStringLiteral("NoSuchCallback"));
  EXPECT_EQ(unknown.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  const QDBusMessage missing = CallObject(QStringLiteral("DisplayClosing"));
  EXPECT_EQ(missing.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  EXPECT_EQ(missing.errorMessage(), QStringLiteral("DisplayClosing takes (b)"));
  const QDBusMessage extra = CallObject(QStringLiteral("ClearCurrent"), {1});
  EXPECT_EQ(extra.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  EXPECT_EQ(extra.errorMessage(), QStringLiteral("ClearCurrent takes no arguments"));
  // None of the refused calls reached the recorder.
  EXPECT_TRUE(answers_.calls.empty());
}

}  // namespace
}  // namespace plumeta::testing
