// Variants through the bus and back: what each value becomes, and what a
// host may send.

#include "adapters/qt/dbus/BusVariant.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "BusFixture.h"
#include "automation/Dispatch.h"

namespace plumeta::testing {
namespace {

// Each call to the host is answered with the call's own arguments, so a value's round trip shows
// only what the bus does to it on the way there and back.
class BusVariantTest : public BusFixture {
 protected:
  void SetUp() override {
    BusFixture::SetUp();
    // The handler replies with exactly the arguments it received, so Echo gets its single variant
    // back as the reply's only argument.
    host_->On(QStringLiteral("Echo"),
              [](const QDBusMessage& c, const QDBusConnection&) { return c.createReply(c.arguments()); });
  }
  // Sends a bus variant to the host and returns what came back, as the server receives it.
  QDBusVariant Echo(const QDBusVariant& value) {
    QDBusMessage call = QDBusMessage::createMethodCall(host_->UniqueName(), TestHost::Path(),
                                                       Names().CallbackInterface(), QStringLiteral("Echo"));
    call.setArguments({QVariant::fromValue(value)});
    // The call goes out through bus::ApartmentCall on the server's connection, as the server's own
    // calls do, and waits at most kCallMs.
    const QDBusMessage reply = bus::ApartmentCall(server_connection_, call, kCallMs);
    // One variant echoed back gives the reply signature "v"; anything else means the host did not
    // return the single argument it was sent.
    EXPECT_EQ(reply.signature(), QStringLiteral("v"));
    return reply.arguments().value(0).value<QDBusVariant>();
  }
};

TEST_F(BusVariantTest, ValuesComeBackAsTheyWent) {
  // Each case holds the Variant sent, the bus signature it should travel as, and what
  // FromBusVariant should make of the value that comes back.
  struct Case {
    Variant value;
    const char* signature;
    Variant back;
  };
  // Empty travels as an empty variant array "av", 1.5f widens to the double 1.5, and a null
  // ObjectRef travels as an object path.
  const Case cases[] = {
      {Empty{}, "av", Empty{}},
      {std::int16_t{-7}, "n", std::int16_t{-7}},
      {std::int32_t{70000}, "i", std::int32_t{70000}},
      {1.5f, "d", 1.5},  // no single precision on the bus
      {2.25, "d", 2.25},
      {true, "b", true},
      {String(u"Unterschrift \u00e4"), "s", String(u"Unterschrift \u00e4")},
      {ByteArray({1, 2, 255}), "ay", ByteArray({1, 2, 255})},
      {ObjectRef(), "o", ObjectRef()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    const QDBusVariant sent = bus::ToBusVariant(c.value);
    const QDBusVariant back = Echo(sent);
    // The signature can be checked only when the echoed value arrives as an unread QDBusArgument;
    // values Qt has already turned into plain types skip this check.
    if (back.variant().metaType() == QMetaType::fromType<QDBusArgument>()) {
      EXPECT_EQ(back.variant().value<QDBusArgument>().currentSignature(), QLatin1String(c.signature));
    }
    const Variant got = bus::FromBusVariant(back);
    // A ByteArray is compared by its size and then byte by byte through At(), not with ==.
    if (const auto* bytes = std::get_if<ByteArray>(&c.back)) {
      ASSERT_TRUE(std::holds_alternative<ByteArray>(got));
      const ByteArray& b = std::get<ByteArray>(got);
      ASSERT_EQ(b.size(), bytes->size());
      for (std::int64_t i = 0; i < static_cast<std::int64_t>(b.size()); ++i) EXPECT_EQ(b.At(i), bytes->At(i));
    } else {
      EXPECT_EQ(got, c.back);
    }
  }
}

// A host may send types ToBusVariant never produces. uchar becomes a 16-bit Integer. ushort, uint
// and the 64-bit types become a 32-bit Long, chosen by type rather than by value, since uint 7
// still comes back as int32. The edge values -2147483648 and 2147483647 still fit.
TEST_F(BusVariantTest, OtherNumbersBecomeIntegersOrLongs) {
  struct Case {
    QVariant value;
    Variant back;
  };
  const Case cases[] = {
      {QVariant::fromValue(uchar{200}), std::int16_t{200}},
      {QVariant::fromValue(ushort{65535}), std::int32_t{65535}},
      {QVariant::fromValue(uint{7}), std::int32_t{7}},
      {QVariant::fromValue(qlonglong{-2147483648LL}), std::int32_t{-2147483647 - 1}},
      {QVariant::fromValue(qulonglong{2147483647ULL}), std::int32_t{2147483647}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bus::FromBusVariant(Echo(QDBusVariant(c.value))), c.back) << c.value.toString().toStdString();
  }
}

// Values with no counterpart here throw AutomationError. Numbers past the int32 range, such as
// 2147483648 or uint 4000000000, give kOverflow. Object paths other than "/" and any non-empty
// list give kTypeMismatch.
TEST_F(BusVariantTest, ValuesWithoutAMeaningHereAreRefused) {
  struct Case {
    const char* what;
    QVariant value;
    std::int32_t number;
  };
  const Case cases[] = {
      {"Long overflow", QVariant::fromValue(qlonglong{2147483648LL}), err::kOverflow},
      {"unsigned overflow", QVariant::fromValue(uint{4000000000u}), err::kOverflow},
      {"another object", QVariant::fromValue(QDBusObjectPath(QStringLiteral("/host"))), err::kTypeMismatch},
      {"a list with values", QVariant(QVariantList{1}), err::kTypeMismatch},
      {"a list of texts", QVariant(QStringList{QStringLiteral("a")}), err::kTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      bus::FromBusVariant(Echo(QDBusVariant(c.value)));
      // If no exception is thrown, ADD_FAILURE records the case and the loop goes on to the next
      // one.
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number);
    }
  }
  // An object cannot cross the bus; Nothing goes as "/".
  struct Object : Dispatch {
    // A live object whose invocations do nothing; only its being non-null matters, because
    // ToBusVariant must refuse any real ObjectRef.
    Variant InvokeByName(StringView, InvokeKind, std::vector<Variant>&) override { return Empty{}; }
    Variant InvokeById(DispId, InvokeKind, std::vector<Variant>&) override { return Empty{}; }
  };
  try {
    bus::ToBusVariant(ObjectRef(std::make_shared<Object>()));
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kTypeMismatch);
  }
}

}  // namespace
}  // namespace plumeta::testing
