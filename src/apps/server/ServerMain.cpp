#include "ServerMain.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  for (int round = 0; round < 8; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Serves until the last object is gone; returns the exit status.
int Serve(const Edition& edition, QDBusConnection& connection, bool activated,
          const ServerArguments& arguments) {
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
  for (const QString& argument : arguments) {
    if (argument.startsWith(kIdleOption)) {
      bool ok = false;
      const int ms = argument.mid(kIdleOption.size()).toInt(&ok);
      if (ok && ms >= 1 && ms <= 3600000) {
        parsed.idle_exit_ms = ms;
        continue;
      }
    }
    if (error)
      *error = QStringLiteral("unknown argument: %1 (usage: [--idle-exit-ms=<1..3600000>] | --bus-name)")
                   .arg(argument);
    return std::nullopt;
  }
  return parsed;
}

int RunServer(const Edition& edition, int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--bus-name") == 0) {
    std::printf("%s\n", qPrintable(bus::ToQString(edition.prog_id)));
    return 0;
  }
  ChooseQtPlatform();
  QApplication app(argc, argv);
  app.setApplicationName(bus::ToQString(edition.deliverable));
  // The capture window and the pad's window come and go; the objects decide when the server ends.
  app.setQuitOnLastWindowClosed(false);
  NoteQtPlatform();

  QString error;
  const auto arguments = ParseServerArguments(app.arguments().mid(1), &error);
  if (!arguments) {
    Note(edition, error);
    return 2;
  }

  bool activated = false;
  QDBusConnection connection = ConnectToBus(activated);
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
