/*
 * Starts a dbus-daemon of the test's own from a configuration written into a temporary folder, and
 * reads the bus address the daemon prints on its standard output. Each failing step of the
 * constructor sets error_ and leaves address_ empty, so Started() is false. Connect hands out
 * connections under process-wide unique names and remembers them; the destructor disconnects those
 * still open and then kills the daemon. WaitFor and ProcessEnded are free helpers that tests use
 * to poll for events and for the end of processes the bus started.
 */
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>

namespace plumeta::testing {
namespace {

// Bounds both the wait for the process to start and the wait for its address line, so a broken
// daemon costs at most about twice this before the constructor gives up.
constexpr int kStartMs = 10000;

// Quotes a word the way a shell does with single quotes: each ' becomes '\'' and the whole is
// wrapped in quotes, so it's turns into 'it'\''s'.
QString Quote(const QString& word) {
  QString quoted = word;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// Removes every way to reach the user's own session bus or display, so programs the private bus
// starts can only talk to this bus and never open a window.
QProcessEnvironment PrivateBus::ProgramEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE",
                           "DISPLAY", "WAYLAND_DISPLAY"}) {
    env.remove(QString::fromLatin1(name));
  }
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("PLUMETA_UNATTENDED"), QStringLiteral("1"));
  return env;
}

// The QTemporaryDir is a member, so it already exists (or has failed) before the body runs.
PrivateBus::PrivateBus(const QProcessEnvironment& environment) {
  if (!dir_.isValid()) {
    error_ = QStringLiteral("no temporary folder");
    return;
  }
  QFile config(dir_.filePath(QStringLiteral("bus.conf")));
  if (!config.open(QIODevice::WriteOnly)) {
    error_ = config.errorString();
    return;
  }
  // %1 is the listening socket inside the temporary folder and %2 is the service folder. The
  // policy allows any send, receive and name ownership, so tests are not limited by the bus's
  // rules.
  config.write(
      QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n"
                     "  <type>session</type>\n"
                     "  <listen>unix:path=%1</listen>\n"
                     "  <servicedir>%2</servicedir>\n"
                     "  <auth>EXTERNAL</auth>\n"
                     "  <policy context=\"default\">\n"
                     "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                     "    <allow receive_sender=\"*\"/>\n"
                     "    <allow own=\"*\"/>\n"
                     "  </policy>\n"
                     "</busconfig>\n")
          .arg(dir_.filePath(QStringLiteral("bus")), ServiceFolder())
          .toUtf8());
  config.close();
  // The service folder named in the configuration is created here; AddService writes into it
  // later.
  QDir(dir_.path()).mkpath(QStringLiteral("services"));

  // The daemon's environment is what the programs it starts inherit, so ProgramEnvironment's
  // settings reach them through this call.
  daemon_.setProcessEnvironment(environment);
  // Sends the daemon's stderr, and that of programs it starts, to bus.log, which Log() reads back.
  daemon_.setStandardErrorFile(dir_.filePath(QStringLiteral("bus.log")));
  // --nofork keeps the daemon as this QProcess's own child, so Kill ends it. --print-address=1
  // writes the address to file descriptor 1, the stdout read below.
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
  if (!daemon_.waitForStarted(kStartMs)) {
    error_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
    return;
  }
  QDeadlineTimer deadline(kStartMs);
  // waitForReadyRead can return with only part of a line, so the loop goes on until a whole line
  // is there or the deadline passes. A failed wait means a timeout or a dead daemon, and the loop
  // stops.
  while (!daemon_.canReadLine() && !deadline.hasExpired()) {
    if (!daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
  }
  // An empty line means no address arrived in time; the log usually says why.
  const QString line = QString::fromUtf8(daemon_.readLine()).trimmed();
  if (line.isEmpty()) {
    error_ = QStringLiteral("dbus-daemon gave no address: ") + Log();
    return;
  }
  address_ = line;
}

PrivateBus::~PrivateBus() {
  // Closes the connections the test left open while the daemon still runs; Disconnect already
  // removed the ones closed by hand.
  for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
  Kill();
}

// Does nothing once the daemon has ended, so a test's own Kill followed by the destructor's call
// is harmless. The wait is bounded at 5 s.
void PrivateBus::Kill() {
  if (daemon_.state() != QProcess::NotRunning) {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
}

// Each argument is quoted on its own. For example, program /bin/x with the argument y z gives the
// line Exec='/bin/x' 'y z'.
void PrivateBus::AddService(const QString& name, const QString& program, const QStringList& arguments) {
  QString exec = Quote(program);
  for (const QString& a : arguments) exec += QLatin1Char(' ') + Quote(a);
  QFile file(QDir(ServiceFolder()).filePath(name + QStringLiteral(".service")));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
  }
}

// Qt names connections process-wide, and connecting under a name already in use returns that
// connection. The static counter is shared by every PrivateBus, so each call gets a new one, such
// as plumeta-test-1, then plumeta-test-2.
QDBusConnection PrivateBus::Connect() {
  static std::atomic<int> count{0};
  const QString name = QStringLiteral("plumeta-test-%1").arg(++count);
  connections_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

// The caller's copy is cleared before the disconnect because the connection only closes once no
// QDBusConnection refers to it. The name is also dropped from connections_ so the destructor does
// not close it a second time.
void PrivateBus::Disconnect(QDBusConnection& connection) {
  const QString name = connection.name();
  connection = QDBusConnection(QString());
  connections_.removeAll(name);
  QDBusConnection::disconnectFromBus(name);
}

QString PrivateBus::Log() const {
  QFile file(dir_.filePath(QStringLiteral("bus.log")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The condition is checked before the deadline, so one that already holds returns true even with a
// timeout of 0. Each round dispatches events for up to 10 ms and then sleeps 5 ms.
bool WaitFor(const std::function<bool()>& condition, int timeout_ms) {
  QDeadlineTimer deadline(timeout_ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

// A missing /proc entry counts as ended. The process name in the stat line may itself hold ')' or
// blanks, so the state letter is found two characters after the last ')'. For "42 (a) b) Z 1" the
// last ')' is followed by " Z", so the process is a zombie and counts as ended. A line with no ')'
// or nothing after it also counts as ended.
bool ProcessEnded(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // "<pid> (<comm>) <state> ...": the state follows the last ')'.
  const qsizetype close = text.lastIndexOf(')');
  return close < 0 || close + 2 >= text.size() || text[close + 2] == 'Z';
}

}  // namespace plumeta::testing
