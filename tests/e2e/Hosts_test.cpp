// Hosts and one server program: two hosts with objects of their own in one
// server at once, a host killed while the signer writes, and the second
// revision's COM port from the settings.

#include <QDBusObjectPath>
#include <QProcess>

#include "ProgramRig.h"
#include "TestHost.h"

namespace plumeta::testing {
namespace {

using bus::BusNames;

const QString kLogOn = QStringLiteral("\"LogEnabled\"=\"1\"");

QString PenData(int x) {
  return QStringLiteral("PZ1;2000;1500;0;1;3:%1,100,0/%2,150,10/%3,120,20").arg(x).arg(x + 100).arg(x + 200);
}

TEST(Hosts, TwoHostsHaveTheirOwnObjectsInOneServer) {
  ProgramRig rig;
  const Edition& e = editions::k2015_2;
  const BusNames names(e);
  TestHost a(rig.Bus().Address(), names.CallbackInterface());
  TestHost b(rig.Bus().Address(), names.CallbackInterface());
  const RemoteDevice of_a = RemoteDevice::Create(a.Connection(), e);
  const RemoteDevice of_b = RemoteDevice::Create(b.Connection(), e);
  EXPECT_EQ(of_a.path, QStringLiteral("/PlumetaZEVDevice2015/1"));
  EXPECT_EQ(of_b.path, QStringLiteral("/PlumetaZEVDevice2015/2"));
  const qint64 pid = rig.ServerPid(a.Connection(), names.BusName());
  EXPECT_EQ(pid, rig.ServerPid(b.Connection(), names.BusName()));

  // Each host reaches its own object only.
  for (const auto& [host, other] : {std::pair{&a, &of_b}, std::pair{&b, &of_a}}) {
    const RemoteDevice intruder{host->Connection(), &e, other->path};
    EXPECT_EQ(intruder.Call(QStringLiteral("AcceptsDisplayContent")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
  }

  // Each object calls its own host back.
  ASSERT_TRUE(of_a.Initialize(TestHost::Path()));
  ASSERT_TRUE(of_b.Initialize(TestHost::Path()));
  ASSERT_TRUE(of_a.Boolean(QStringLiteral("DetectDevice")));
  ASSERT_TRUE(of_a.Boolean(QStringLiteral("Display")));
  EXPECT_TRUE(a.Calls().contains(QStringLiteral("NextSignatureEnabled")));
  EXPECT_TRUE(b.Calls().isEmpty()) << b.Calls().join(QLatin1Char(' ')).toStdString();
  ASSERT_TRUE(of_b.Boolean(QStringLiteral("DetectDevice")));
  const qsizetype a_calls = a.Calls().size();
  ASSERT_TRUE(of_b.Boolean(QStringLiteral("Display")));
  EXPECT_TRUE(b.Calls().contains(QStringLiteral("NextSignatureEnabled")));
  EXPECT_EQ(a.Calls().size(), a_calls);

  // Each object keeps its own pen data.
  EXPECT_TRUE(of_a.Boolean(QStringLiteral("SetSigData"), {1, PenData(100), QStringLiteral("hash a")}));
  EXPECT_TRUE(of_b.Boolean(QStringLiteral("SetSigData"), {1, PenData(700), QStringLiteral("hash b")}));
  EXPECT_EQ(of_a.Text(QStringLiteral("GetSigData"), {1, 0, 0}), PenData(100));
  EXPECT_EQ(of_b.Text(QStringLiteral("GetSigData"), {1, 0, 0}), PenData(700));

  // The server stays while one object is left.
  of_a.Result(QStringLiteral("Terminate"));
  EXPECT_TRUE(of_a.Release());
  EXPECT_EQ(of_b.Text(QStringLiteral("GetSigData"), {1, 0, 0}), PenData(700));
  EXPECT_FALSE(ProcessEnded(pid));
  of_b.Result(QStringLiteral("Terminate"));
  EXPECT_TRUE(of_b.Release());
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
}

// The reference host waits for a signer who never comes; killed, it leaves
// the bus, and the server terminates its object and ends.
TEST(Hosts, AHostKilledWhileWaitingForTheSignerEndsItsObjectAndTheServer) {
  ProgramRig rig;
  const Edition& e = editions::k2017_2;
  rig.WriteSettings({ProgramRig::SettingsSection(e, {kLogOn})});
  QProcess host;
  host.setProcessEnvironment(rig.HostEnvironment());
  host.start(ProgramRig::Program(QStringLiteral("plumeta-host")),
             {QStringLiteral("--build"), bus::ToQString(e.deliverable), QStringLiteral("--root"), rig.Root(),
              QStringLiteral("--timeout"), QStringLiteral("120")});
  QString out;
  ASSERT_TRUE(WaitForLine(host, out, QStringLiteral("waiting for the signer"), ProgramRig::kCallMs))
      << out.toStdString() << host.readAllStandardError().toStdString();
  QDBusConnection watcher = rig.Bus().Connect();
  const qint64 pid = rig.ServerPid(watcher, BusNames(e).BusName());
  ASSERT_GT(pid, 0);
  host.kill();
  host.waitForFinished();
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
  const QString log = rig.LogText();
  const qsizetype display = log.indexOf(QStringLiteral(">Display\r\n"));
  EXPECT_GT(display, 0) << log.toStdString();
  EXPECT_GT(log.indexOf(QStringLiteral(">Terminate\r\n"), display), display) << log.toStdString();
  EXPECT_TRUE(log.endsWith(QStringLiteral("  <Terminate\r\n"))) << log.toStdString();
}

// The pad sits on COM7. The second revision opens the port its settings name
// (TabletComPort2) over the one the port finder found; the first revision
// has no such setting and takes the finder's port.
TEST(Hosts, TheSecondRevisionTakesThePadsPortFromItsSettings) {
  ProgramRig rig([](QProcessEnvironment& env) {
    env.insert(QStringLiteral("D2XX_DEVICE_TABLE"),
               QStringLiteral(PLUMETA_SOURCE_DIR "/resources/d2xx/sample-devices.txt"));
  });
  const QString ini_path = rig.Root() + QStringLiteral("/drive_c/WINDOWS/Scrivex.ini");
  QString ini = QString::fromLatin1(ProgramRig::ReadFile(ini_path));
  ini.replace(QStringLiteral("[VirtualPad]\r\n"), QStringLiteral("[VirtualPad]\r\nComPort=7\r\n"));
  ini.replace(QStringLiteral("[VirtualPad]\n"), QStringLiteral("[VirtualPad]\nComPort=7\n"));
  ASSERT_TRUE(ProgramRig::WriteFile(ini_path, ini.toLatin1()));

  struct Case {
    const Edition* edition;
    const char* finder;  // FINDVCP
    const char* port;    // TabletComPort2, or none
    bool opens;
  };
  const Case cases[] = {
      {&editions::k2018_2, "0", "7", true},       // the setting names the pad's port
      {&editions::k2018_2, "0", "3", false},      // ... or another
      {&editions::k2018_2, "0", nullptr, false},  // no port at all: the control stays on COM1
      {&editions::k2018_2, "1", "3", false},      // the setting wins over the finder's COM7
      {&editions::k2018, "0", "7", false},        // the first revision ignores the setting
      {&editions::k2018, "1", "3", true},         // ... and takes the finder's COM7
  };
  QDBusConnection host = rig.Bus().Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ToUtf8(c.edition->deliverable) << " FINDVCP=" << c.finder
                                      << " TabletComPort2=" << (c.port ? c.port : "none"));
    QStringList values{kLogOn, QStringLiteral("\"FINDVCP\"=\"%1\"").arg(QLatin1String(c.finder))};
    if (c.port) values << QStringLiteral("\"TabletComPort2\"=\"%1\"").arg(QLatin1String(c.port));
    rig.WriteSettings({ProgramRig::SettingsSection(*c.edition, values)});
    const qsizetype logged = rig.LogText().size();
    const RemoteDevice device = RemoteDevice::Create(host, *c.edition);
    const qint64 pid = rig.ServerPid(host, BusNames(*c.edition).BusName());
    ASSERT_TRUE(device.Initialize(QStringLiteral("/")));
    EXPECT_EQ(device.Boolean(QStringLiteral("DetectDevice")), c.opens);
    const QString log = rig.LogText().mid(logged);
    EXPECT_TRUE(log.contains(c.opens ? QStringLiteral("  <DetectDevice=True\r\n")
                                     : QStringLiteral("  DetectDevice FAIL TabletState=0\r\n")))
        << log.toStdString();
    device.Result(QStringLiteral("Terminate"));
    EXPECT_TRUE(device.Release());
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
  }
}

}  // namespace
}  // namespace plumeta::testing
