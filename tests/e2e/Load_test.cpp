// Load: eight host processes at once against one server, each running
// rounds of create, Initialize, SetSigData, GetSigData, SaveSigData,
// Terminate and Release with pen data of its own (tests/e2e/LoadHost.cpp).
// Every host must get back its own pen data, key, images and files; the
// server must stay up throughout, and its resident memory after the run is
// compared with that after the first round.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <iostream>

#include "ProgramRig.h"

namespace plumeta::testing {
namespace {

constexpr int kHosts = 8;
constexpr int kRounds = 25;

// g++ says so with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A process's resident memory in KiB (VmRSS of /proc/<pid>/status), or -1.
long ResidentKiB(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

TEST(Load, EightHostsAtOnceEachGetTheirOwnDataBackAndTheServerStaysUp) {
  ProgramRig rig;
  const Edition& e = editions::k2018_2;
  const bus::BusNames names(e);
  // An object of the test's own keeps the server up between the hosts' rounds.
  QDBusConnection anchor_connection = rig.Bus().Connect();
  const RemoteDevice anchor = RemoteDevice::Create(anchor_connection, e);
  ASSERT_FALSE(anchor.path.isEmpty());
  const qint64 pid = rig.ServerPid(anchor_connection, names.BusName());
  ASSERT_GT(pid, 0);

  QElapsedTimer clock;
  clock.start();
  std::array<QProcess, kHosts> hosts;
  std::array<QString, kHosts> out;
  for (int n = 0; n < kHosts; ++n) {
    hosts[n].setProcessEnvironment(rig.HostEnvironment());
    hosts[n].start(QStringLiteral(PLUMETA_LOAD_HOST),
                   {bus::ToQString(e.deliverable), QString::number(n), QString::number(kRounds), rig.Root()});
  }
  auto report = [&](int n) { return out[n].toStdString() + hosts[n].readAllStandardError().toStdString(); };
  for (int n = 0; n < kHosts; ++n) {
    ASSERT_TRUE(WaitForLine(hosts[n], out[n], QStringLiteral("round 1 done"), 120000)) << report(n);
  }
  const long after_first = ResidentKiB(pid);
  for (QProcess& host : hosts) host.write("go\n");
  for (int n = 0; n < kHosts; ++n) {
    EXPECT_TRUE(WaitForLine(hosts[n], out[n], QStringLiteral("\nok\n"), 600000)) << report(n);
    EXPECT_TRUE(hosts[n].state() == QProcess::NotRunning || hosts[n].waitForFinished(ProgramRig::kCallMs));
    EXPECT_EQ(hosts[n].exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hosts[n].exitCode(), 0) << report(n);
  }
  const qint64 elapsed_ms = clock.elapsed();

  // The same server answers still.
  ASSERT_FALSE(ProcessEnded(pid));
  EXPECT_EQ(rig.ServerPid(anchor_connection, names.BusName()), pid);
  EXPECT_EQ(anchor.AcceptsDisplayContent().message.type(), QDBusMessage::ReplyMessage);
  const long after_run = ResidentKiB(pid);

  // Each host had objects no other host had, and a short key of its own.
  QSet<QString> paths{anchor.path};
  QSet<QString> keys;
  const QRegularExpression object(QStringLiteral("^object (\\S+)$"), QRegularExpression::MultilineOption);
  const QRegularExpression key(QStringLiteral("^key (\\S+)$"), QRegularExpression::MultilineOption);
  for (int n = 0; n < kHosts; ++n) {
    for (const QRegularExpressionMatch& m : object.globalMatch(out[n])) paths.insert(m.captured(1));
    keys.insert(key.match(out[n]).captured(1));
  }
  EXPECT_EQ(paths.size(), 1 + kHosts * (kRounds + 1));
  EXPECT_EQ(keys.size(), kHosts);

  std::cout << "server resident memory: " << after_first << " KiB after the first round, " << after_run
            << " KiB after " << kRounds << " rounds (" << (after_run - after_first) * 100.0 / after_first
            << "%)" << (kSanitized ? ", sanitized build: not checked" : "") << "; " << kHosts << " hosts x "
            << kRounds << " rounds in " << elapsed_ms << " ms" << std::endl;
  ASSERT_GT(after_first, 0);
  // Sanitizer builds keep freed memory in quarantine, so their figure says nothing.
  if (!kSanitized) {
    EXPECT_LE(after_run, after_first + after_first / 10);
  }

  Ok(anchor.Terminate());
  EXPECT_TRUE(anchor.Release().ok());
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
}

}  // namespace
}  // namespace plumeta::testing
