/*
 * Stands in for a host process: it has its own bus connection and a virtual object that lives on a
 * thread of its own and serves calls at the host path on one interface. handleMessage records each
 * call, takes the answer the test set with On or Fail (or a default), and replies at once or later
 * from a timer on the object's thread. mutex_ guards the answers and the call record, which both
 * the test thread and the host thread use. Leave must come before the thread stops, and the
 * destructor keeps that order.
 */
#include "TestHost.h"

#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutexLocker>
#include <QTimer>
#include <atomic>

#include "adapters/qt/dbus/CallbackInterface.h"

namespace plumeta::testing {

namespace {

// What a member answers unless the test says otherwise, by its result in the
// callback interface's table: False for a Boolean, the Long 0 for a value,
// nothing for the others (and for a member the table does not know).
QVariantList DefaultAnswer(const QString& member) {
  // A member the callback table does not know gets an empty result signature and so an empty
  // reply.
  const bus::CallbackMethod* method = bus::FindCallbackMethod(member);
  const QLatin1String result(method ? method->out_signature : "");
  if (result == QLatin1String("b")) return {QVariant::fromValue(false)};
  if (result == QLatin1String("v")) return {QVariant::fromValue(QDBusVariant(QVariant::fromValue(0)))};
  return {};
}

}  // namespace

class TestHost::Object : public QDBusVirtualObject {
 public:
  explicit Object(TestHost& host) : host_(host) {}

  // Returns no introspection data, so the object's members are known only to callers that already
  // know them.
  QString introspect(const QString&) const override { return QString(); }

  bool handleMessage(const QDBusMessage& call, const QDBusConnection& connection) override {
    // Returning false leaves other messages, paths and interfaces to Qt's own handling instead of
    // this host.
    if (call.type() != QDBusMessage::MethodCallMessage || call.path() != Path()) return false;
    if (call.interface() != host_.interface_) return false;
    // Records the member with its arguments turned into text, so a call of DisplayClosing with
    // false is recorded as "DisplayClosing(false)". A call without arguments is recorded by name
    // alone.
    QString entry = call.member();
    if (!call.arguments().isEmpty()) {
      QStringList args;
      for (const QVariant& a : call.arguments()) args << a.toString();
      entry += QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    host_.Record(entry);
    Answer answer;
    int delay = 0;
    {
      // The answer is copied under the lock and called after it is released. An answer that calls
      // On, or calls the server and waits, would otherwise deadlock on this mutex, which is not
      // recursive.
      QMutexLocker lock(&host_.mutex_);
      const auto it = host_.answers_.find(call.member());
      if (it != host_.answers_.end()) std::tie(answer, delay) = it->second;
    }
    QDBusMessage reply;
    if (answer) {
      reply = answer(call, connection);
    } else {
      reply = call.createReply(DefaultAnswer(call.member()));
    }
    if (delay == 0) {
      connection.send(reply);
    } else {
      // Holds the connection's name only: a host that leaves meanwhile really leaves.
      QTimer::singleShot(delay, this, [this, name = connection.name(), reply, member = call.member()] {
        host_.Record(QStringLiteral("reply ") + member);
        QDBusConnection(name).send(reply);
      });
    }
    return true;
  }

 private:
  TestHost& host_;
};

TestHost::TestHost(const QString& address, const QString& interface)
    : interface_(interface), connection_([&] {
        static std::atomic<int> count{0};
        return QDBusConnection::connectToBus(address, QStringLiteral("plumeta-test-host-%1").arg(++count));
      }()) {
  // The thread is started before the object is moved onto it, so the object's events and timers
  // have a running loop to go to.
  thread_.start();
  object_ = new Object(*this);
  object_->moveToThread(&thread_);
  connection_.registerVirtualObject(Path(), object_);
}

TestHost::~TestHost() {
  // Leaves first so no new call arrives. It then stops the thread and waits for it, so no handler
  // or delayed reply is running when the object is deleted.
  Leave();
  thread_.quit();
  thread_.wait();
  delete object_;
}

void TestHost::Leave() {
  // left_ makes a second Leave, including the destructor's, a no-op.
  if (left_) return;
  left_ = true;
  connection_.unregisterObject(Path());
  const QString name = connection_.name();
  // The connection closes once no QDBusConnection refers to it.
  connection_ = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(name);
}

void TestHost::On(const QString& member, Answer answer, int delay_ms) {
  QMutexLocker lock(&mutex_);
  // A later On for the same member replaces the earlier answer and delay.
  answers_[member] = {std::move(answer), delay_ms};
}

void TestHost::Fail(const QString& member, const QString& error_name, const QString& message) {
  On(member, [error_name, message](const QDBusMessage& call, const QDBusConnection&) {
    return call.createErrorReply(error_name, message);
  });
}

QStringList TestHost::Calls() const {
  QMutexLocker lock(&mutex_);
  return calls_;
}

void TestHost::Record(const QString& entry) {
  QMutexLocker lock(&mutex_);
  calls_.append(entry);
}

}  // namespace plumeta::testing
