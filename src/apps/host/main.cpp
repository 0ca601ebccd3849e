// plumeta-host: the reference host, one signing through a server on the bus.
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "HostOptions.h"
#include "ReferenceHost.h"
#include "SignerNotice.h"

namespace {

// How long the window that tells the person how the signing ended stays.
constexpr int kSigningEndMs = 60000;

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using plumeta::host::HostRequest;
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  QString error;
  HostRequest request = HostRequest::kSign;
  const auto options = plumeta::host::ParseHostOptions(words, &error, &request);
  if (request == HostRequest::kHelp) {
    std::fputs(plumeta::host::kHostUsage, stdout);
    return 0;
  }
  if (request == HostRequest::kVersion) {
    std::fputs(plumeta::host::kHostVersion, stdout);
    return 0;
  }
  if (!options) {
    std::fprintf(stderr, "plumeta-host: %s\n%s", qPrintable(error), plumeta::host::kHostUsage);
    return 2;
  }
  // Only a person at a display is told in a window how the signing ended.
  const bool window = options->person && HasDisplay();
  std::unique_ptr<QCoreApplication> app =
      window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  QDBusConnection connection =
      options->bus_address.isEmpty()
          ? QDBusConnection::sessionBus()
          : QDBusConnection::connectToBus(options->bus_address, QStringLiteral("plumeta-host"));
  if (!connection.isConnected()) {
    std::fprintf(stderr, "plumeta-host: cannot connect to the bus: %s\n",
                 qPrintable(connection.lastError().message()));
    return 1;
  }
  plumeta::host::ReferenceHost host(*options, connection, stdout);
  const int status = host.Run();
  if (window) plumeta::host::ShowSigningEnd(status == 0, host.Failure(), kSigningEndMs);
  return status;
}
