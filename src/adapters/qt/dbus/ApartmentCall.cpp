#include "adapters/qt/dbus/ApartmentCall.h"

#include <QDBusError>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

namespace plumeta::bus {
namespace {

thread_local int g_depth = 0;

}  // namespace

QDBusMessage ApartmentCall(const QDBusConnection& connection, const QDBusMessage& call, int timeout_ms) {
  QDBusPendingCall pending = connection.asyncCall(call, timeout_ms);
  if (!pending.isFinished()) {
    ++g_depth;
    QEventLoop loop;
    QDBusPendingCallWatcher watcher(pending);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // The reply may have come in between the test above and the connection.
    if (!watcher.isFinished()) loop.exec(QEventLoop::AllEvents);
    --g_depth;
    // The application quit while this wait was nested.
    if (!pending.isFinished()) {
      return call.createErrorReply(QDBusError::NoReply, QStringLiteral("the wait for the reply was ended"));
    }
  }
  return pending.reply();
}

int ApartmentWaitDepth() { return g_depth; }

}  // namespace plumeta::bus
