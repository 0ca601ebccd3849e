#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <functional>
#include <map>

namespace plumeta::testing {

// A host process stand-in: its own connection to the bus, served on a thread
// of its own, exporting a callback object at "/host" that answers each
// member as the test says and records every call in order ("NewDataNotification",
// "DisplayClosing(false)", and "reply NextSignatureEnabled" when a delayed
// reply goes out).
class TestHost {
 public:
  // Makes the answer to a call, on the host's thread; may call the server.
  using Answer = std::function<QDBusMessage(const QDBusMessage& call, const QDBusConnection& connection)>;

  TestHost(const QString& address, const QString& interface);
  ~TestHost();

  QDBusConnection Connection() const { return connection_; }
  QString UniqueName() const { return connection_.baseService(); }
  static QString Path() { return QStringLiteral("/host"); }

  // Sets how a member answers (default: an empty reply; "b" members false,
  // "v" members the Long 0), optionally after `delay_ms`.
  void On(const QString& member, Answer answer, int delay_ms = 0);
  // Makes a member answer with an error.
  void Fail(const QString& member, const QString& error_name, const QString& message);

  QStringList Calls() const;

  // Leaves the bus, as a host process that ends does.
  void Leave();

 private:
  class Object;
  friend class Object;
  void Record(const QString& entry);

  QString interface_;
  QDBusConnection connection_;
  QThread thread_;
  Object* object_ = nullptr;
  mutable QMutex mutex_;
  QStringList calls_;
  std::map<QString, std::pair<Answer, int>> answers_;
  bool left_ = false;
};

}  // namespace plumeta::testing
