/*
 * Runs one edition's bus server. RunServer parses the words, answers --help, --version and
 * --bus-name without starting Qt, and otherwise chooses the Qt platform, builds the QApplication,
 * connects to the starting bus or the session bus and hands over to Serve. Serve builds the
 * platform services and the globals, then a DeviceServer whose factory makes a PlumetaZEVDevice
 * over those globals for each object. It runs the event loop until the server's Finished signal
 * quits it through QuitWhenUnwound. Teardown keeps an order: the server goes before the globals
 * and the platform, and posted events are run both inside Serve and again before the application
 * object is destroyed.
 */
#include "ServerMain.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "QtPlatformChoice.h"
#include "QuitWhenUnwound.h"
#include "ServerPlatform.h"
#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/DeviceServer.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"

namespace plumeta::server {
namespace {

// The value must follow '=' in the same word: "--idle-exit-ms 500" is reported as the unknown
// option "--idle-exit-ms".
const QString kIdleOption = QStringLiteral("--idle-exit-ms=");

void Note(const Edition& edition, const QString& text) {
  std::fprintf(stderr, "%s: %s\n", qPrintable(bus::ToQString(edition.deliverable)), qPrintable(text));
}

// The bus that started this process when there is one, else the session bus.
QDBusConnection ConnectToBus(bool& activated) {
  const QByteArray starter = qgetenv("DBUS_STARTER_ADDRESS");
  activated = !starter.isEmpty();
  if (activated)
    return QDBusConnection::connectToBus(QString::fromLocal8Bit(starter), QStringLiteral("plumeta"));
  return QDBusConnection::sessionBus();
}

// Runs the events posted so far, and those they post, a bounded number of rounds.
void RunPostedEvents() {
  // sendPostedEvents with no type does not deliver deferred deletions, so they are sent on their
  // own; eight rounds bound chains of events that post further events.
  for (int round = 0; round < 8; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Serves until the last object is gone; returns the exit status.
int Serve(const Edition& edition, QDBusConnection& connection, bool activated,
          const ServerArguments& arguments) {
  // The globals hold the platform's services, and the factory captures the globals by reference,
  // so both must outlive the server; the reset below keeps that order.
  ServerPlatform platform(edition);
  GlobalVars globals(platform.Get(), edition);
  bus::DeviceServer::Options options;
  options.activated = activated;
  options.idle_exit_ms = arguments.idle_exit_ms;
  auto server = std::make_unique<bus::DeviceServer>(
      connection, edition, [&globals] { return std::make_shared<PlumetaZEVDevice>(globals); }, options);
  QString error;
  if (!server->Start(&error)) {
    Note(edition, error);
    return 1;
  }
  // The quit is tied to the application object and deferred until no nested wait is open.
  QObject::connect(server.get(), &bus::DeviceServer::Finished, QCoreApplication::instance(),
                   [] { QuitWhenUnwound(0); });
  const int status = QCoreApplication::exec();
  // The objects go before the state and services they use, and what their
  // windows queued runs before the services go.
  server.reset();
  RunPostedEvents();
  return status;
}

}  // namespace

std::optional<ServerArguments> ParseServerArguments(const QStringList& arguments, QString* error) {
  ServerArguments parsed;
  // The reason is stored only when the caller passed somewhere to put it.
  auto fail = [&](const QString& reason) -> std::optional<ServerArguments> {
    if (error) *error = reason;
    return std::nullopt;
  };
  using Action = ServerArguments::Action;
  const std::pair<QString, Action> alone[] = {{QStringLiteral("--help"), Action::kHelp},
                                              {QStringLiteral("-h"), Action::kHelp},
                                              {QStringLiteral("--version"), Action::kVersion},
                                              {QStringLiteral("--bus-name"), Action::kBusName}};
  for (const QString& argument : arguments) {
    const auto one = std::find_if(std::begin(alone), std::end(alone),
                                  [&](const auto& entry) { return entry.first == argument; });
    if (one != std::end(alone)) {
      // These four words must be the only argument: "--help --version" fails with "--help stands
      // alone".
      if (arguments.size() != 1) return fail(QStringLiteral("%1 stands alone").arg(argument));
      parsed.action = one->second;
      return parsed;
    }
    if (argument.startsWith(kIdleOption)) {
      bool ok = false;
      const QString value = argument.mid(kIdleOption.size());
      const int ms = value.toInt(&ok);
      // toInt refuses text that is not a number: "=30000" is taken, while "=0" and "=abc" are
      // refused; when the option is repeated, the last one wins.
      if (!ok || ms < 1 || ms > 3600000)
        return fail(QStringLiteral("--idle-exit-ms takes 1 to 3600000 milliseconds: %1").arg(value));
      parsed.idle_exit_ms = ms;
    } else if (argument.startsWith(QLatin1Char('-'))) {
      // Only the part before '=' is named, so "--foo=1" is reported as "--foo".
      return fail(QStringLiteral("unknown option: %1").arg(argument.section(QLatin1Char('='), 0, 0)));
    } else {
      return fail(QStringLiteral("unexpected argument: %1").arg(argument));
    }
  }
  // With no words, the parsed defaults are returned as they are.
  return parsed;
}

QString ServerUsage(const Edition& edition) {
  return QStringLiteral(
             "usage: %1 [--idle-exit-ms=MS]\n"
             "       %1 --help | --version | --bus-name\n"
             "Serves the %2 objects on the session bus (or on the bus that started\n"
             "it) under the bus name %3 until the last object is gone;\n"
             "a host reaches them through the bus (see the README).\n"
             "  --idle-exit-ms=MS  how long a server started by the bus waits for its first\n"
             "                     object before it ends (1 to 3600000, default 30000)\n"
             "  --help             this text\n"
             "  --version          the build's version text\n"
             "  --bus-name         the bus name (the ProgID) the server owns\n"
             "Exit status: 0 when the last object is gone, 1 when the bus cannot be reached\n"
             "or the name is taken, 2 for a bad command line.\n")
      .arg(bus::ToQString(edition.deliverable), bus::ToQString(edition.class_name),
           bus::ToQString(edition.prog_id));
}

int RunServer(const Edition& edition, int argc, char** argv) {
  QStringList words;
  // The words are decoded with the local 8-bit codec; argv[0] is skipped.
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  QString error;
  const auto arguments = ParseServerArguments(words, &error);
  if (!arguments) {
    Note(edition, error + QStringLiteral(" (see --help)"));
    return 2;
  }
  // Only kServe goes on to start Qt and the bus.
  switch (arguments->action) {
    case ServerArguments::Action::kHelp:
      std::fputs(qPrintable(ServerUsage(edition)), stdout);
      return 0;
    case ServerArguments::Action::kVersion:
      std::printf("%s %s\n", qPrintable(bus::ToQString(edition.deliverable)),
                  qPrintable(bus::ToQString(edition.Version())));
      return 0;
    case ServerArguments::Action::kBusName:
      std::printf("%s\n", qPrintable(bus::ToQString(edition.prog_id)));
      return 0;
    case ServerArguments::Action::kServe:
      break;
  }
  // The platform must be in the environment before QApplication is constructed, because that is
  // when Qt reads it.
  ChooseQtPlatform();
  QApplication app(argc, argv);
  app.setApplicationName(bus::ToQString(edition.deliverable));
  // The capture window and the pad's window come and go; the objects decide when the server ends.
  app.setQuitOnLastWindowClosed(false);
  // This runs only after the application exists, because the platform name is known only then.
  NoteQtPlatform();

  bool activated = false;
  QDBusConnection connection = ConnectToBus(activated);
  // An unreachable bus ends the run with status 1, before any object or global exists.
  if (!connection.isConnected()) {
    Note(edition,
         QStringLiteral("cannot connect to the session bus: %1").arg(connection.lastError().message()));
    return 1;
  }

  const int status = Serve(edition, connection, activated, *arguments);
  // What the windows left queued (deferred teardowns holding widgets) runs
  // while the application still exists: deleting it with such events pending
  // would destroy widgets inside Qt's own clean-up.
  RunPostedEvents();
  return status;
}

}  // namespace plumeta::server
