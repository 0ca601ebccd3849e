#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "PrivateBus.h"
#include "adapters/linux/dbus/BusNames.h"
#include "support/Edition.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace plumeta::testing {

// The built programs (PLUMETA_BIN_DIR) on a private bus whose service folder
// starts each of the eight servers, in a temporary machine root prepared by
// plumeta-setup. Servers left running at the end are killed, and the
// daemon's log must hold no sanitizer report.
class ProgramRig {
 public:
  static constexpr int kCallMs = 20000;

  static QString Program(const QString& name) { return QStringLiteral(PLUMETA_BIN_DIR "/") + name; }
  static QString Program(const Edition& e) { return Program(bus::ToQString(e.deliverable)); }

  // The environment of the programs: the machine root, unattended, and whatever `change` does.
  explicit ProgramRig(const std::function<void(QProcessEnvironment&)>& change = {}) {
    EXPECT_TRUE(temp_.isValid());
    QProcess setup;
    setup.start(Program(QStringLiteral("plumeta-setup")), {QStringLiteral("--root"), Root()});
    EXPECT_TRUE(setup.waitForFinished(kCallMs)) << "plumeta-setup did not end";
    EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    QProcessEnvironment env = PrivateBus::ProgramEnvironment();
    env.insert(QStringLiteral("PLUMETA_ROOT"), Root());
    if (change) change(env);
    bus_ = std::make_unique<PrivateBus>(env);
    EXPECT_TRUE(bus_->Started()) << bus_->Error().toStdString();
    for (const Edition* e : editions::All()) bus_->AddService(bus::ToQString(e->prog_id), Program(*e));
  }

  ~ProgramRig() {
    for (const qint64 pid : pids_) {
      if (!ProcessEnded(pid)) {
        ADD_FAILURE() << "a server was still running: " << pid;
        ::kill(static_cast<pid_t>(pid), SIGKILL);
      }
    }
    const QString log = bus_->Log();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
      EXPECT_FALSE(log.contains(QLatin1String(report))) << log.toStdString();
    }
  }

  QString Root() const { return temp_.filePath(QStringLiteral("machine")); }
  PrivateBus& Bus() { return *bus_; }

  // A blocking call (the servers are other processes that never call these connections back).
  static QDBusMessage Call(const QDBusConnection& from, const QString& destination, const QString& path,
                           const QString& interface, const QString& member,
                           const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(destination, path, interface, member);
    call.setArguments(arguments);
    return from.call(call, QDBus::Block, kCallMs);
  }

  // The process that owns a bus name (remembered, to be checked at the end).
  qint64 ServerPid(const QDBusConnection& connection, const QString& name) {
    const QDBusReply<uint> pid = connection.interface()->servicePid(name);
    if (!pid.isValid()) return 0;
    pids_.push_back(pid.value());
    return pid.value();
  }

 private:
  QTemporaryDir temp_;
  std::unique_ptr<PrivateBus> bus_;
  std::vector<qint64> pids_;
};

}  // namespace plumeta::testing
