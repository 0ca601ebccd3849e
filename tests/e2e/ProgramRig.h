#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "PrivateBus.h"
#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/DeviceProxy.h"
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
  // How long a call or a wait may take: generous, since a server built with the
  // sanitizers starts slowly on a loaded machine (many tests at once).
  static constexpr int kCallMs = 60000;

  static QString Program(const QString& name) { return QStringLiteral(PLUMETA_BIN_DIR "/") + name; }
  static QString Program(const Edition& e) { return Program(bus::ToQString(e.deliverable)); }

  // The environment of the programs: the machine root, unattended, the signer
  // script (when there is one), and whatever `change` does.
  explicit ProgramRig(const std::function<void(QProcessEnvironment&)>& change = {},
                      const QString& signer_script = QString()) {
    EXPECT_TRUE(temp_.isValid());
    QProcess setup;
    setup.start(Program(QStringLiteral("plumeta-setup")), {QStringLiteral("--root"), Root()});
    EXPECT_TRUE(setup.waitForFinished(kCallMs)) << "plumeta-setup did not end";
    EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    QProcessEnvironment env = PrivateBus::ProgramEnvironment();
    env.insert(QStringLiteral("PLUMETA_ROOT"), Root());
    if (!signer_script.isEmpty()) {
      const QString file = temp_.filePath(QStringLiteral("signer.txt"));
      WriteFile(file, signer_script.toUtf8());
      env.insert(QStringLiteral("PLUMETA_SIGNER_SCRIPT"), file);
    }
    if (change) change(env);
    environment_ = env;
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
    // The sanitizers' findings; a crash of the leak checker's own tracer
    // ("LeakSanitizer has encountered a fatal error", seen on a loaded machine)
    // is no finding about the program.
    for (const char* report :
         {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer: detected memory leaks", "runtime error:"}) {
      EXPECT_FALSE(log.contains(QLatin1String(report))) << log.toStdString();
    }
  }

  QString Root() const { return temp_.filePath(QStringLiteral("machine")); }
  PrivateBus& Bus() { return *bus_; }
  // The environment the bus gives the programs it starts.
  const QProcessEnvironment& Environment() const { return environment_; }
  // A file of the test's own (beside the machine root).
  QString File(const QString& name) const { return temp_.filePath(name); }

  // Writes a file, making its folder; returns whether it was written.
  static bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The settings section of an edition's key in a .reg file, with `values`
  // lines such as `"LogEnabled"="1"`.
  static QString SettingsSection(const Edition& e, const QStringList& values) {
    QString key = bus::ToQString(e.settings_key);
    key.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return QStringLiteral("[HKEY_LOCAL_MACHINE\\%1]\r\n%2\r\n\r\n")
        .arg(key, values.join(QStringLiteral("\r\n")));
  }
  // Makes the machine's settings (HKLM.reg) hold these sections and nothing else.
  void WriteSettings(const QStringList& sections) {
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + sections.join(QString());
    EXPECT_TRUE(WriteFile(Root() + QStringLiteral("/registry/HKLM.reg"), text.toUtf8()));
  }

  // The host path of a Windows path of the programs (C:\X\y is <root>/drive_c/X/y).
  QString HostPath(const QString& windows_path) const {
    if (windows_path.size() < 2 || windows_path[1] != QLatin1Char(':')) return QString();
    QString rest = windows_path.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Root() + QStringLiteral("/drive_") + windows_path.left(1).toLower() + rest;
  }

  // The text of the log the servers write with the default settings (empty when there is none).
  QString LogText() const {
    const QDir folder(Root() + QStringLiteral("/drive_c/Tavex/Temp"));
    const QStringList logs = folder.entryList({QStringLiteral("Plumeta*.log")}, QDir::Files);
    return logs.size() == 1 ? QString::fromLatin1(ReadFile(folder.filePath(logs[0]))) : QString();
  }

  // A blocking call (the servers are other processes that never call these connections back).
  static QDBusMessage Call(const QDBusConnection& from, const QString& destination, const QString& path,
                           const QString& interface, const QString& member,
                           const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(destination, path, interface, member);
    call.setArguments(arguments);
    return from.call(call, QDBus::Block, kCallMs);
  }

  // What a program run gave: its exit status (-1 when it crashed or did not end in time) and output.
  struct Run {
    int status = -1;
    QString out;
    QString err;
  };
  // Runs a program of this rig (its environment, the rig's bus as the session bus) to its end.
  Run RunProgram(const QString& program, const QStringList& arguments, int timeout_ms) {
    return RunProcess(program, arguments, HostEnvironment(), timeout_ms);
  }
  // Runs a program in `environment` to its end (killed after `timeout_ms`).
  static Run RunProcess(const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& environment, int timeout_ms) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Run run;
    if (!p.waitForFinished(timeout_ms)) {
      p.kill();
      p.waitForFinished();
      run.err = QStringLiteral("did not end in time\n");
    } else if (p.exitStatus() == QProcess::NormalExit) {
      run.status = p.exitCode();
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err += QString::fromUtf8(p.readAllStandardError());
    return run;
  }
  // The environment of a host program: the programs' own, with the rig's bus as the session bus.
  QProcessEnvironment HostEnvironment() const {
    QProcessEnvironment env = environment_;
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->Address());
    return env;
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
  QProcessEnvironment environment_;
  std::unique_ptr<PrivateBus> bus_;
  std::vector<qint64> pids_;
};

// Reads a program's output into `out` until a line holds `text` or the program
// ends; returns whether the text came within `timeout_ms`.
inline bool WaitForLine(QProcess& program, QString& out, const QString& text, int timeout_ms) {
  return WaitFor(
             [&] {
               program.waitForReadyRead(10);
               out += QString::fromUtf8(program.readAllStandardOutput());
               return out.contains(text) || program.state() == QProcess::NotRunning;
             },
             timeout_ms) &&
         out.contains(text);
}

// A device object as a host reaches it: the generated proxy of its interfaces
// (bus::DeviceProxy) with blocking calls over the host's connection (its
// callbacks, if any, are answered on another thread).
struct RemoteDevice : bus::DeviceProxy {
  RemoteDevice(const QDBusConnection& connection, const Edition& e, const QString& object_path)
      : bus::DeviceProxy(e, object_path, bus::BlockingTransport(connection, ProgramRig::kCallMs)),
        path(object_path) {}

  // Creates an object of that build; `path` stays empty when the creation fails.
  static RemoteDevice Create(const QDBusConnection& connection, const Edition& e) {
    const bus::BusNames names(e);
    const QDBusMessage reply =
        ProgramRig::Call(connection, names.BusName(), names.ClassObjectPath(), names.ClassObjectInterface(),
                         QStringLiteral("CreateInstance"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return RemoteDevice(connection, e, reply.arguments().value(0).value<QDBusObjectPath>().path());
  }

  QString path;

  using bus::DeviceProxy::Initialize;
  // Initialize with the callback object at `host_path` on this connection ("/"
  // for none); the call must succeed.
  bool Initialize(const QString& host_path) const;
};

// The result of a call that must succeed.
template <class T>
T Ok(const bus::Reply<T>& reply) {
  EXPECT_EQ(reply.message.type(), QDBusMessage::ReplyMessage)
      << reply.member.toStdString() << ": " << reply.message.errorMessage().toStdString();
  return reply.value;
}
inline void Ok(const bus::Reply<void>& reply) {
  EXPECT_EQ(reply.message.type(), QDBusMessage::ReplyMessage)
      << reply.member.toStdString() << ": " << reply.message.errorMessage().toStdString();
}

inline bool RemoteDevice::Initialize(const QString& host_path) const {
  return Ok(Initialize(QDBusObjectPath(host_path)));
}

// GetSigData of a data type, which must succeed (the data type passes by reference).
inline QString SigData(const RemoteDevice& device, std::int32_t type, std::int32_t x_size = 0,
                       std::int32_t y_size = 0) {
  return Ok(device.GetSigData(type, x_size, y_size));
}

}  // namespace plumeta::testing
