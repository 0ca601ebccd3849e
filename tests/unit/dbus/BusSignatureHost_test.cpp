// The host's callback object as the server calls it: the ten callbacks,
// results, failures of every kind, and waits that nest last in, first out.

#include "adapters/qt/dbus/BusSignatureHost.h"

#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTimer>

#include "BusFixture.h"
#include "adapters/qt/dbus/BusErrors.h"

namespace plumeta::testing {
namespace {

using bus::BusSignatureHost;

// Proxies are built on the server's own connection and address the host by its unique name, so
// each test drives the server side of a callback against the fixture's TestHost.
class BusSignatureHostTest : public BusFixture {
 protected:
  // The path and time-out are open so a test can aim at a path where nothing is served, or give up
  // before the host answers; by default the proxy uses TestHost::Path() and the fixture's
  // 10-second call limit.
  std::unique_ptr<BusSignatureHost> Proxy(const QString& path = TestHost::Path(), int timeout_ms = kCallMs) {
    return std::make_unique<BusSignatureHost>(server_connection_, host_->UniqueName(), path,
                                              Names().CallbackInterface(), timeout_ms);
  }
};

TEST_F(BusSignatureHostTest, CallsTheTenCallbacksByNameWithTheirResults) {
  // Only two callbacks get handlers; the others get TestHost's default reply, which the proxy
  // reads as Variant 0 for PreviousSignature and False for PreviousSignatureEnabled.
  host_->On(QStringLiteral("NextSignatureEnabled"), [](const QDBusMessage& c, const QDBusConnection&) {
    return c.createReply(QVariant::fromValue(true));
  });
  host_->On(QStringLiteral("NextSignature"), [](const QDBusMessage& c, const QDBusConnection&) {
    // The string arrives wrapped in a D-Bus variant, and the proxy returns it as a Variant holding
    // that String.
    return c.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QStringLiteral("box 2")))));
  });
  auto host = Proxy();
  host->DeviceErrorNotification();
  host->NewDataNotification();
  EXPECT_EQ(host->NextSignature(), Variant(String(u"box 2")));
  EXPECT_EQ(host->PreviousSignature(), Variant(std::int32_t{0}));
  EXPECT_TRUE(host->NextSignatureEnabled());
  EXPECT_FALSE(host->PreviousSignatureEnabled());
  host->Reserved7();
  host->DisplayClosing(false);
  host->Reserved9();
  host->ClearCurrent();
  // The host records calls in arrival order, and DisplayClosing is recorded with its argument.
  EXPECT_EQ(host_->Calls(),
            (QStringList{"DeviceErrorNotification", "NewDataNotification", "NextSignature",
                         "PreviousSignature", "NextSignatureEnabled", "PreviousSignatureEnabled", "Reserved7",
                         "DisplayClosing(false)", "Reserved9", "ClearCurrent"}));
}

// A failed callback becomes the automation error of a failed host call.
TEST_F(BusSignatureHostTest, FailedCallbacksThrowAutomationErrors) {
  // The number comes from the error name and the description from the message after its "N: "
  // prefix. Error5 gives 5, and ErrorMinus2147221504 gives -2147221504.
  host_->Fail(QStringLiteral("ClearCurrent"), QStringLiteral("com.plumeta.Automation.Error5"),
              QStringLiteral("5: Invalid procedure call or argument"));
  host_->Fail(QStringLiteral("NewDataNotification"),
              QStringLiteral("com.plumeta.Automation.ErrorMinus2147221504"),
              QStringLiteral("-2147221504: the host's own failure"));
  // An error outside the Automation names gives kUnspecified, with the error name after
  // "Automation error: " as its description.
  host_->Fail(QStringLiteral("DeviceErrorNotification"), QStringLiteral("org.freedesktop.DBus.Error.Failed"),
              QStringLiteral("no"));
  // A string where a boolean is expected is error 13, Type mismatch.
  host_->On(QStringLiteral("NextSignatureEnabled"), [](const QDBusMessage& c, const QDBusConnection&) {
    return c.createReply(QVariant::fromValue(QStringLiteral("yes")));
  });
  // An empty reply to a call that returns a value is also error 13.
  host_->On(QStringLiteral("PreviousSignature"),
            [](const QDBusMessage& c, const QDBusConnection&) { return c.createReply(); });
  // The reply is held 3000 ms, but the slow proxy waits only 200 ms, so that call fails as
  // kHostUnavailable.
  host_->On(
      QStringLiteral("DisplayClosing"),
      [](const QDBusMessage& c, const QDBusConnection&) { return c.createReply(); }, 3000);
  auto host = Proxy();
  auto slow = Proxy(TestHost::Path(), 200);
  auto missing = Proxy(QStringLiteral("/elsewhere"));
  struct Case {
    const char* what;
    std::function<void()> call;
    std::int32_t number;
    String description;
  };
  const Case cases[] = {
      {"our error", [&] { host->ClearCurrent(); }, 5, u"Invalid procedure call or argument"},
      {"negative number", [&] { host->NewDataNotification(); }, -2147221504, u"the host's own failure"},
      {"another error", [&] { host->DeviceErrorNotification(); }, bus::buserr::kUnspecified,
       u"Automation error: org.freedesktop.DBus.Error.Failed"},
      {"wrong result type", [&] { host->NextSignatureEnabled(); }, 13, u"Type mismatch"},
      {"no result", [&] { host->PreviousSignature(); }, 13, u"Type mismatch"},
      {"no answer in time", [&] { slow->DisplayClosing(false); }, bus::buserr::kHostUnavailable,
       u"The remote server machine does not exist or is unavailable"},
      {"no callback object", [&] { missing->ClearCurrent(); }, bus::buserr::kHostObjectGone,
       u"Automation error: the object invoked has disconnected from its clients"},
  };
  // Every case must throw an AutomationError, and a call that returns normally is a failure.
  // SCOPED_TRACE names the case in any message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), c.description);
    }
  }
}

TEST_F(BusSignatureHostTest, AHostThatLeftIsUnavailable) {
  auto host = Proxy();
  // Once the host has left the bus before the call, the proxy reports kHostUnavailable.
  host_->Leave();
  try {
    host->NewDataNotification();
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), bus::buserr::kHostUnavailable);
  }
}

// A host that leaves while the server waits for it ends the wait at once.
TEST_F(BusSignatureHostTest, AHostLeavingDuringACallbackEndsTheWait) {
  host_->On(
      QStringLiteral("NewDataNotification"),
      [](const QDBusMessage& c, const QDBusConnection&) { return c.createReply(); }, 60000);
  auto host = Proxy(TestHost::Path(), 30000);
  // The host holds its reply for 60 s and the proxy would wait 30 s. The host leaves after 100 ms,
  // and the 10 s bound below shows that the departure, not the time-out, ended the wait.
  QTimer::singleShot(100, [&] { host_->Leave(); });
  QElapsedTimer clock;
  clock.start();
  try {
    host->NewDataNotification();
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), bus::buserr::kHostUnavailable);
  }
  EXPECT_LT(clock.elapsed(), 10000);  // not the time-out
}

// Waits nest as calls in an apartment do: an inner wait that began later
// returns first, even when the outer reply came in before the inner one.
TEST_F(BusSignatureHostTest, NestedWaitsEndLastInFirstOut) {
  // Delays are 300 ms for the outer call and 800 ms for the inner one. So the outer reply comes in
  // first, yet the outer wait must not return until the inner one has.
  host_->On(
      QStringLiteral("NextSignatureEnabled"),
      [](const QDBusMessage& c, const QDBusConnection&) { return c.createReply(QVariant::fromValue(true)); },
      300);
  host_->On(
      QStringLiteral("PreviousSignatureEnabled"),
      [](const QDBusMessage& c, const QDBusConnection&) { return c.createReply(QVariant::fromValue(true)); },
      800);
  auto host = Proxy();
  QStringList order;
  // The timer fires 50 ms into the outer wait, which is why the depth is 1 there. The inner call
  // is made from inside that wait.
  QTimer::singleShot(50, [&] {
    order << QStringLiteral("inner begins");
    EXPECT_EQ(bus::ApartmentWaitDepth(), 1);
    EXPECT_TRUE(host->PreviousSignatureEnabled());
    order << QStringLiteral("inner ends");
  });
  EXPECT_TRUE(host->NextSignatureEnabled());
  order << QStringLiteral("outer ends");
  // The depth is back to 0 once both waits have ended.
  EXPECT_EQ(bus::ApartmentWaitDepth(), 0);
  EXPECT_EQ(order, (QStringList{"inner begins", "inner ends", "outer ends"}));
  // The host answered the outer call first.
  EXPECT_EQ(host_->Calls(), (QStringList{"NextSignatureEnabled", "PreviousSignatureEnabled",
                                         "reply NextSignatureEnabled", "reply PreviousSignatureEnabled"}));
}

}  // namespace
}  // namespace plumeta::testing
