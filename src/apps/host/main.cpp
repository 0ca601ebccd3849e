// plumeta-host: the reference host, one signing through a server on the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <cstdio>

#include "HostOptions.h"
#include "ReferenceHost.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString error;
  bool help = false;
  const auto options = plumeta::host::ParseHostOptions(app.arguments().mid(1), &error, &help);
  if (help) {
    std::fputs(plumeta::host::kHostUsage, stdout);
    return 0;
  }
  if (!options) {
    std::fprintf(stderr, "plumeta-host: %s\n%s", qPrintable(error), plumeta::host::kHostUsage);
    return 2;
  }
  QDBusConnection connection =
      options->bus_address.isEmpty()
          ? QDBusConnection::sessionBus()
          : QDBusConnection::connectToBus(options->bus_address, QStringLiteral("plumeta-host"));
  if (!connection.isConnected()) {
    std::fprintf(stderr, "plumeta-host: cannot connect to the bus: %s\n",
                 qPrintable(connection.lastError().message()));
    return 1;
  }
  return plumeta::host::ReferenceHost(*options, connection, stdout).Run();
}
