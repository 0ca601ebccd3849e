// The servers on the bus, each measure side by side with the bus's own floor,
// in one loop so that a busy machine weighs on both alike:
// - BM_TrivialCall: a device call that does almost nothing
//   (AcceptsDisplayContent) against org.freedesktop.DBus.Peer.Ping to the same
//   server over the same private bus; the goal is call_per_ping <= 1.5. The
//   call is also made as an apartment call, as a host that is called back
//   must make it (apartment_per_ping).
// - BM_HostCallback: the server's host callback (NextSignatureEnabled through
//   the bus layer's apartment wait) to a host on a connection and thread of
//   its own, against a Ping to that host's connection.
// - BM_Activation: from the first call on a server that is not running
//   (CLSID of the class object, which makes the bus start it) to its answer;
//   each iteration ends the server again (not timed).
// Times are microseconds (counters *_us); read them from one run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "PrivateBus.h"
#include "TestHost.h"
#include "adapters/qt/dbus/ApartmentCall.h"
#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/BusSignatureHost.h"
#include "adapters/qt/dbus/DeviceProxy.h"
#include "support/Edition.h"

namespace plumeta {
namespace {

using Clock = std::chrono::steady_clock;
using testing::PrivateBus;

constexpr int kCallMs = 20000;
const Edition& kBuild = editions::k2018_2;

double Microseconds(Clock::duration d, double n) {
  return std::chrono::duration<double, std::micro>(d).count() / n;
}

// A machine root prepared by plumeta-setup and a private bus that starts the
// built server with it, offscreen and unattended.
class ServerBus {
 public:
  ServerBus() {
    QProcess setup;
    setup.start(QStringLiteral(PLUMETA_BIN_DIR "/plumeta-setup"), {QStringLiteral("--root"), Root()});
    setup.waitForFinished(kCallMs);
    QProcessEnvironment env = PrivateBus::ProgramEnvironment();
    env.insert(QStringLiteral("PLUMETA_ROOT"), Root());
    bus_ = std::make_unique<PrivateBus>(env);
    bus_->AddService(names_.BusName(),
                     QStringLiteral(PLUMETA_BIN_DIR "/") + bus::ToQString(kBuild.deliverable));
    connection_ = bus_->Connect();
  }

  bool Ready(benchmark::State& state) const {
    if (bus_->Started() && connection_.isConnected()) return true;
    state.SkipWithError(("no private bus: " + bus_->Error()).toStdString().c_str());
    return false;
  }

  QString Root() const { return temp_.filePath(QStringLiteral("machine")); }
  const bus::BusNames& Names() const { return names_; }
  QDBusConnection& Connection() { return connection_; }
  PrivateBus& Bus() { return *bus_; }

  QDBusMessage Call(const QString& path, const QString& interface, const QString& member) {
    return connection_.call(QDBusMessage::createMethodCall(names_.BusName(), path, interface, member),
                            QDBus::Block, kCallMs);
  }
  // Creates a device object (starting the server when needed); empty on failure.
  QString Create() {
    const QDBusMessage reply =
        Call(names_.ClassObjectPath(), names_.ClassObjectInterface(), QStringLiteral("CreateInstance"));
    return reply.type() == QDBusMessage::ReplyMessage
               ? reply.arguments().value(0).value<QDBusObjectPath>().path()
               : QString();
  }
  // Releases an object and waits until the server, whose last object it was, is gone.
  void ReleaseLast(const QString& path) {
    bus::DeviceProxy(kBuild, path, bus::BlockingTransport(connection_, kCallMs)).Release();
    testing::WaitFor([&] { return !connection_.interface()->isServiceRegistered(names_.BusName()); },
                     kCallMs);
  }

 private:
  QTemporaryDir temp_;
  bus::BusNames names_{kBuild};
  std::unique_ptr<PrivateBus> bus_;
  QDBusConnection connection_{QString()};
};

void BM_TrivialCall(benchmark::State& state) {
  ServerBus server;
  if (!server.Ready(state)) return;
  const QString path = server.Create();
  if (path.isEmpty()) {
    state.SkipWithError("no device object");
    return;
  }
  const QDBusMessage ping = QDBusMessage::createMethodCall(
      server.Names().BusName(), path, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
  QDBusConnection& c = server.Connection();
  const bus::DeviceProxy blocking(kBuild, path, bus::BlockingTransport(c, kCallMs));
  const bus::DeviceProxy apartment(kBuild, path, bus::ApartmentTransport(c, kCallMs));
  Clock::duration ping_time{}, call_time{}, apartment_time{};
  bool failed = false;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const QDBusMessage pong = c.call(ping, QDBus::Block, kCallMs);
    const auto t1 = Clock::now();
    const bool answered = blocking.AcceptsDisplayContent().ok();
    const auto t2 = Clock::now();
    const bool answered_in_apartment = apartment.AcceptsDisplayContent().ok();
    const auto t3 = Clock::now();
    ping_time += t1 - t0;
    call_time += t2 - t1;
    apartment_time += t3 - t2;
    failed = failed || pong.type() != QDBusMessage::ReplyMessage || !answered || !answered_in_apartment;
  }
  const double n = static_cast<double>(state.iterations());
  const double ping_us = Microseconds(ping_time, n);
  state.counters["ping_us"] = ping_us;
  state.counters["call_us"] = Microseconds(call_time, n);
  state.counters["apartment_us"] = Microseconds(apartment_time, n);
  state.counters["call_per_ping"] = Microseconds(call_time, n) / ping_us;
  state.counters["apartment_per_ping"] = Microseconds(apartment_time, n) / ping_us;
  server.ReleaseLast(path);
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(BM_TrivialCall)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_HostCallback(benchmark::State& state) {
  PrivateBus bus;
  if (!bus.Started()) {
    state.SkipWithError("no private bus");
    return;
  }
  const bus::BusNames names(kBuild);
  testing::TestHost host(bus.Address(), names.CallbackInterface());
  QDBusConnection server = bus.Connect();
  bus::BusSignatureHost callback(server, host.UniqueName(), testing::TestHost::Path(),
                                 names.CallbackInterface(), kCallMs);
  const QDBusMessage ping =
      QDBusMessage::createMethodCall(host.UniqueName(), QStringLiteral("/"),
                                     QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
  Clock::duration ping_time{}, callback_time{};
  bool failed = false;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const QDBusMessage pong = server.call(ping, QDBus::Block, kCallMs);
    const auto t1 = Clock::now();
    try {
      benchmark::DoNotOptimize(callback.NextSignatureEnabled());
    } catch (...) {
      failed = true;
    }
    const auto t2 = Clock::now();
    ping_time += t1 - t0;
    callback_time += t2 - t1;
    failed = failed || pong.type() != QDBusMessage::ReplyMessage;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ping_us"] = Microseconds(ping_time, n);
  state.counters["callback_us"] = Microseconds(callback_time, n);
  state.counters["callback_per_ping"] = Microseconds(callback_time, n) / Microseconds(ping_time, n);
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(BM_HostCallback)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Activation(benchmark::State& state) {
  ServerBus server;
  if (!server.Ready(state)) return;
  const bus::BusNames& names = server.Names();
  bool failed = false;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const QDBusMessage clsid =
        server.Call(names.ClassObjectPath(), names.ClassObjectInterface(), QStringLiteral("CLSID"));
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    failed = failed || clsid.type() != QDBusMessage::ReplyMessage;
    // The server ends with its last object.
    const QString path = server.Create();
    if (path.isEmpty()) {
      failed = true;
      break;
    }
    server.ReleaseLast(path);
  }
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(BM_Activation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace plumeta

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
