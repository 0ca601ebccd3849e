/*
 * Quits only at the outermost event loop with no apartment wait open; otherwise it tries again
 * from a 50 ms timer on the application object.
 */
#include "QuitWhenUnwound.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "adapters/qt/dbus/ApartmentCall.h"

namespace plumeta::server {

void QuitWhenUnwound(int code) {
  if (QThread::currentThread()->loopLevel() <= 1 && bus::ApartmentWaitDepth() == 0) {
    QCoreApplication::exit(code);
    return;
  }
  QTimer::singleShot(50, QCoreApplication::instance(), [code] { QuitWhenUnwound(code); });
}

}  // namespace plumeta::server
