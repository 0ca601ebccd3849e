#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <memory>

#include "PrivateBus.h"
#include "TestHost.h"
#include "adapters/qt/dbus/ApartmentCall.h"
#include "adapters/qt/dbus/DeviceServer.h"
#include "device/PlumetaZEVDevice.h"
#include "fakes/FakePlatform.h"
#include "support/GlobalVars.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace plumeta::testing {

// A device server of the 2015 second-revision build on this thread, on a
// private bus, with device objects over fake platform services, and one host.
class BusFixture : public ::testing::Test {
 protected:
  static constexpr int kCallMs = 10000;

  explicit BusFixture(bus::DeviceServer::Options options = {}) : options_(options) {}

  void SetUp() override {
    ASSERT_TRUE(bus_.Started()) << bus_.Error().toStdString();
    server_connection_ = bus_.Connect();
    server_ = std::make_unique<bus::DeviceServer>(
        server_connection_, editions::k2015_2,
        [this] {
          ++created_;
          return std::make_shared<PlumetaZEVDevice>(globals_);
        },
        options_);
    QString error;
    ASSERT_TRUE(server_->Start(&error)) << error.toStdString();
    host_ = std::make_unique<TestHost>(bus_.Address(), Names().CallbackInterface());
  }

  void TearDown() override {
    host_.reset();
    server_.reset();
  }

  const bus::BusNames& Names() const { return server_->Names(); }

  // A call from a connection to this process's server, waiting as the server
  // would (its objects answer on this thread meanwhile).
  QDBusMessage Call(const QDBusConnection& from, const QString& path, const QString& interface,
                    const QString& member, const QVariantList& arguments = {}, QString destination = {}) {
    if (destination.isEmpty()) destination = Names().BusName();
    QDBusMessage call = QDBusMessage::createMethodCall(destination, path, interface, member);
    call.setArguments(arguments);
    return bus::ApartmentCall(from, call, kCallMs);
  }
  QDBusMessage CallHost(const QString& path, const QString& member, const QVariantList& arguments = {}) {
    return Call(host_->Connection(), path, Names().HostInterface(), member, arguments);
  }

  // Creates a device object for a connection; returns its path.
  QString Create(const QDBusConnection& from) {
    const QDBusMessage reply = Call(from, Names().ClassObjectPath(), Names().ClassObjectInterface(),
                                    QStringLiteral("CreateInstance"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
  }

  fakes::FakePlatform fake_;
  GlobalVars globals_{fake_.platform, editions::k2015_2};
  bus::DeviceServer::Options options_;
  PrivateBus bus_;
  QDBusConnection server_connection_{QString()};
  std::unique_ptr<bus::DeviceServer> server_;
  std::unique_ptr<TestHost> host_;
  int created_ = 0;
};

}  // namespace plumeta::testing
