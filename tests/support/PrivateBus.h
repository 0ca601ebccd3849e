#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace plumeta::testing {

// A dbus-daemon of the test's own: its configuration (a session bus whose
// policy allows send_destination, receive_sender and own), a service folder
// of the test's and a log of everything the daemon and the programs it starts
// write to stderr, all in a temporary folder. The daemon is killed when the
// object goes.
class PrivateBus {
 public:
  // The environment of programs the bus starts: the test's own, without a
  // session bus or a display, with QT_QPA_PLATFORM=offscreen and
  // PLUMETA_UNATTENDED=1.
  static QProcessEnvironment ProgramEnvironment();

  // Starts the daemon (waiting at most 10 s for its address); the daemon's
  // environment is what the programs it starts get.
  explicit PrivateBus(const QProcessEnvironment& environment = ProgramEnvironment());
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Whether the daemon runs; else the reason.
  bool Started() const { return !address_.isEmpty(); }
  const QString& Error() const { return error_; }

  const QString& Address() const { return address_; }
  // The temporary folder (the daemon's files live there; tests may add theirs).
  QString Folder() const { return dir_.path(); }
  QString ServiceFolder() const { return dir_.filePath(QStringLiteral("services")); }

  // Writes <name>.service starting `program` with `arguments`.
  void AddService(const QString& name, const QString& program, const QStringList& arguments = {});

  // Opens a new connection of this process to the bus (closed when the bus goes).
  QDBusConnection Connect();
  // Closes a connection opened by Connect, as a process leaving the bus does
  // (once no other QDBusConnection refers to it; this one is cleared).
  void Disconnect(QDBusConnection& connection);

  // Ends the daemon at once, as a bus that goes away.
  void Kill();

  // What the daemon and its programs wrote to stderr so far.
  QString Log() const;

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  QString error_;
  QStringList connections_;
};

// Returns whether `condition` holds within `timeout_ms`, dispatching this
// thread's events while it waits.
bool WaitFor(const std::function<bool()>& condition, int timeout_ms);

// Returns whether a process has ended (gone, or a zombie waiting to be reaped).
bool ProcessEnded(qint64 pid);

}  // namespace plumeta::testing
