// The hosts' proxy of a device object, over a transport of the test's own:
// the calls it makes of the table's rows, what it reads from a reply, and the
// replies it does not take.

#include "adapters/qt/dbus/DeviceProxy.h"

#include <gtest/gtest.h>

#include <QDBusMetaType>

namespace plumeta::bus {
namespace {

// The signature of a message's arguments.
QString SignatureOf(const QDBusMessage& message) {
  // Built from each argument's meta type through QDBusMetaType, so three ints give "iii" and no
  // arguments give an empty string.
  QString signature;
  for (const QVariant& a : message.arguments()) {
    signature += QLatin1String(QDBusMetaType::typeToSignature(a.metaType()));
  }
  return signature;
}

// Answers each call with what `answer` makes of it and keeps the calls.
struct Transport {
  // Set by each test before any call is made.
  std::function<QDBusMessage(const QDBusMessage&)> answer;
  std::vector<QDBusMessage> calls;

  // Every proxy made here addresses object 3 of the given edition, 2018_2 by default, and sends
  // each call through this recorder instead of a bus.
  DeviceProxy Proxy(const Edition& e = editions::k2018_2) {
    return DeviceProxy(e, QStringLiteral("/PlumetaZEVDevice/3"), [this](const QDBusMessage& call) {
      // The call is recorded before it is answered, so failed calls are recorded too.
      calls.push_back(call);
      return answer(call);
    });
  }
};

TEST(DeviceProxy, EachMemberIsACallOfItsInterfaceWithItsArgumentsInOrder) {
  Transport t;
  // Every call gets an empty reply; only the outgoing calls are checked here.
  t.answer = [](const QDBusMessage& call) { return call.createReply(); };
  const DeviceProxy device = t.Proxy();
  std::int32_t data_type = 3;
  device.Initialize(QDBusObjectPath(QStringLiteral("/host")));
  device.GetSigData(data_type, 600, 200);
  device.SetDisplayContent(QStringLiteral("I agree."));
  device.DoCommand(QStringLiteral("Go"), QDBusVariant(1), QDBusVariant(QStringLiteral("x")),
                   QDBusVariant(true));
  device.TimeStamp();
  device.m_SignCaptureForm_RetriggerNewData();
  device.Release();
  struct Expected {
    const char* interface;
    const char* member;
    const char* signature;
  };
  // Every member goes to ISigDevice except the retrigger, which goes to the default interface
  // _PlumetaZEVDevice.
  const Expected expected[] = {
      {"PlumetaZEV2.ISigDevice", "Initialize", "o"},
      {"PlumetaZEV2.ISigDevice", "GetSigData", "iii"},
      {"PlumetaZEV2.ISigDevice", "SetDisplayContent", "s"},
      {"PlumetaZEV2.ISigDevice", "DoCommand", "svvv"},
      {"PlumetaZEV2.ISigDevice", "TimeStamp", ""},
      {"PlumetaZEV2._PlumetaZEVDevice", "m_SignCaptureForm_RetriggerNewData", ""},
      {"PlumetaZEV2.ISigDevice", "Release", ""},
  };
  ASSERT_EQ(t.calls.size(), std::size(expected));
  for (std::size_t i = 0; i < t.calls.size(); ++i) {
    SCOPED_TRACE(expected[i].member);
    // The service is the edition's ProgID, the same for every member.
    EXPECT_EQ(t.calls[i].service(), QStringLiteral("PlumetaZEV2.PlumetaZEVDevice"));
    EXPECT_EQ(t.calls[i].path(), QStringLiteral("/PlumetaZEVDevice/3"));
    EXPECT_EQ(t.calls[i].interface(), QLatin1String(expected[i].interface));
    EXPECT_EQ(t.calls[i].member(), QLatin1String(expected[i].member));
    EXPECT_EQ(SignatureOf(t.calls[i]), QLatin1String(expected[i].signature));
  }
  // GetSigData sends the current value of data_type, 3, followed by 600 and 200 in the order
  // passed.
  EXPECT_EQ(t.calls[1].arguments(), (QVariantList{3, 600, 200}));
}

TEST(DeviceProxy, TheResultAndTheChangedByReferenceArgumentComeFromTheReply) {
  Transport t;
  t.answer = [](const QDBusMessage& call) {
    // A reply of signature "si": the String result, then the new value of the by-reference
    // argument.
    return call.createReply(QVariantList{QStringLiteral("C:\\\\x.bmp"), QVariant::fromValue(4)});
  };
  std::int32_t data_type = 3;
  const Reply<QString> reply = t.Proxy().GetSigData(data_type, 0, 0);
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.member, QStringLiteral("GetSigData"));
  EXPECT_EQ(reply.value, QStringLiteral("C:\\\\x.bmp"));
  // The reply's second argument is written back into data_type, changing it from 3 to 4.
  EXPECT_EQ(data_type, 4);

  // A member whose only out argument is its Boolean result.
  t.answer = [](const QDBusMessage& call) { return call.createReply(QVariant::fromValue(true)); };
  const Reply<bool> accepts = t.Proxy().AcceptsDisplayContent();
  EXPECT_TRUE(accepts.ok());
  EXPECT_TRUE(accepts.value);
}

// An error reply, and a reply that is not of the member's out signature,
// fail the call: no result, the by-reference argument as it was.
TEST(DeviceProxy, AFailedCallOrAReplyOfAnotherSignatureGivesNoResult) {
  Transport t;
  t.answer = [](const QDBusMessage& call) {
    return call.createErrorReply(QStringLiteral("com.plumeta.Automation.Error91"),
                                 QStringLiteral("91: Object variable or With block variable not set"));
  };
  std::int32_t data_type = 3;
  // Reassigned below, so it is not const.
  Reply<QString> reply = t.Proxy().GetSigData(data_type, 0, 0);
  EXPECT_FALSE(reply.ok());
  EXPECT_EQ(reply.message.errorName(), QStringLiteral("com.plumeta.Automation.Error91"));
  EXPECT_EQ(reply.value, QString());
  // An error reply leaves the by-reference argument untouched.
  EXPECT_EQ(data_type, 3);

  t.answer = [](const QDBusMessage& call) {
    return call.createReply(QVariant::fromValue(QStringLiteral("x")));
  };
  // A reply of "s" where "si" is expected becomes an InvalidSignature error that names both forms,
  // and nothing is copied out.
  reply = t.Proxy().GetSigData(data_type, 0, 0);
  EXPECT_FALSE(reply.ok());
  EXPECT_EQ(reply.message.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature"));
  EXPECT_EQ(reply.message.errorMessage(), QStringLiteral("GetSigData answered (s), not (si)"));
  EXPECT_EQ(data_type, 3);

  // The same one-String reply does not fit Display either, so ok() is false and value stays false.
  const Reply<bool> display = t.Proxy().Display();
  EXPECT_FALSE(display.ok());
  EXPECT_FALSE(display.value);
}

}  // namespace
}  // namespace plumeta::bus
