/*
 * Runs posted tasks on the thread that owns context_ by queuing them to that QObject.
 */
#include "adapters/qt/pad/QtPoster.h"

#include <QMetaObject>
#include <QThread>

namespace plumeta::pad {

bool QtPoster::OnOwnerThread() const { return QThread::currentThread() == context_.thread(); }

void QtPoster::Post(std::function<void()> task) {
  // Queued, so the task runs later from the event loop even when posted from the owner thread.
  QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

}  // namespace plumeta::pad
