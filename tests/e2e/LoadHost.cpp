// A host process of the load test. It runs rounds against one server build,
// each with an object of its own: CreateInstance, Initialize with its callback
// object, SetSigData with the host's own pen data, GetSigData of types 1, 3
// and 5, SaveSigData, Terminate, Release. Every answer is checked against
// what this host gave; at the end its signature files are loaded back.
//
//   e2e_load_host <deliverable> <host number> <rounds> <machine root>
//
// The bus is DBUS_SESSION_BUS_ADDRESS. Standard output gets one line per
// object ("object <path>"), "key <short key>", "round 1 done" (then the host
// waits for a line on standard input before it goes on) and "ok" at the end;
// the first fault goes to standard error and the exit status is 1.

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QtEndian>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "TestHost.h"
#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/DeviceProxy.h"
#include "support/Edition.h"

namespace plumeta::testing {
namespace {

constexpr int kCallMs = 60000;

class Fault {
 public:
  explicit Fault(QString what) : what_(std::move(what)) {}
  const QString& What() const { return what_; }

 private:
  QString what_;
};

// The pen data of host `n`: strokes no other host draws.
QString PenData(int n) {
  QString points;
  for (int i = 0; i < 40; ++i) {
    if (i) points += QLatin1Char('/');
    points +=
        QStringLiteral("%1,%2,%3").arg(100 + 37 * n + 20 * i).arg(300 + 11 * n + (i * 7) % 90).arg(10 * i);
  }
  return QStringLiteral("PZ1;2000;1500;0;1;40:") + points;
}

// The width and height in a BMP file's header, if it is one.
std::optional<std::pair<qint32, qint32>> BmpSize(const QByteArray& bytes) {
  if (bytes.size() < 26 || !bytes.startsWith("BM")) return std::nullopt;
  const auto* at = reinterpret_cast<const uchar*>(bytes.constData());
  return std::pair{qFromLittleEndian<qint32>(at + 18), qAbs(qFromLittleEndian<qint32>(at + 22))};
}

class LoadHost {
 public:
  LoadHost(const Edition& e, int number, QString root)
      : names_(e),
        number_(number),
        root_(std::move(root)),
        host_(QProcessEnvironment::systemEnvironment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
              names_.CallbackInterface()),
        pen_(PenData(number)),
        hash_(QStringLiteral("%1").arg(number, 64, 16, QLatin1Char('0'))) {}

  void Run(int rounds) {
    if (!host_.Connection().isConnected()) throw Fault(QStringLiteral("no connection to the bus"));
    if (!QDir().mkpath(HostPath(Folder()))) throw Fault(QStringLiteral("cannot make the signature folder"));
    for (int round = 1; round <= rounds; ++round) {
      Round(round);
      if (round == 1) {
        Say("round 1 done");
        std::string go;
        std::getline(std::cin, go);
      }
    }
    LoadBack(rounds);
    Say("ok");
  }

 private:
  void Round(int round) {
    const QString path = Create();
    const bus::DeviceProxy device = Device(path);
    const QString where = QStringLiteral("round %1, %2: ").arg(round).arg(path);
    Expect(Ok(device.Initialize(QDBusObjectPath(TestHost::Path()))),
           where + QStringLiteral("Initialize gave False"));
    Expect(Ok(device.SetSigData(1, pen_, hash_)), where + QStringLiteral("SetSigData gave False"));
    std::int32_t pen_type = 1;
    Expect(Ok(device.GetSigData(pen_type, 0, 0)) == pen_,
           where + QStringLiteral("GetSigData 1 gave other pen data"));

    std::int32_t image_type = 3;
    const QByteArray image =
        QByteArray::fromBase64(Ok(device.GetSigData(image_type, Width(), 120)).toLatin1());
    Expect(BmpSize(image) == std::pair{Width(), 120},
           where + QStringLiteral("GetSigData 3 gave another image"));

    std::int32_t key_type = 5;
    const QString key = Ok(device.GetSigData(key_type, 0, 0));
    if (key_.isEmpty()) {
      Expect(key.size() == 16, where + QStringLiteral("GetSigData 5 gave no short key"));
      key_ = key;
      Say("key " + key.toStdString());
    }
    Expect(key == key_, where + QStringLiteral("GetSigData 5 gave another short key"));

    const QString file = SigFile(round);
    Expect(Ok(device.SaveSigData(file, hash_)), where + QStringLiteral("SaveSigData gave False"));
    QFile saved(HostPath(file));
    Expect(saved.open(QIODevice::ReadOnly) && saved.read(5) == "PZSIG",
           where + QStringLiteral("no signature file at ") + HostPath(file));
    Ok(device.Terminate());
    Ok(device.Release());
  }

  // Each round's file gives this host's pen data back under its hash, and none under another.
  void LoadBack(int rounds) {
    const bus::DeviceProxy device = Device(Create());
    Expect(Ok(device.Initialize(QDBusObjectPath(TestHost::Path()))),
           QStringLiteral("loading back: Initialize gave False"));
    const QString other_hash = QStringLiteral("%1").arg(number_ + 1000, 64, 16, QLatin1Char('0'));
    Expect(!Ok(device.SetSigData(2, SigFile(1), other_hash)),
           QStringLiteral("a signature file loaded under another hash"));
    for (int round = 1; round <= rounds; ++round) {
      const QString where = QStringLiteral("loading back %1: ").arg(SigFile(round));
      Expect(Ok(device.SetSigData(2, SigFile(round), hash_)), where + QStringLiteral("refused"));
      std::int32_t pen_type = 1;
      Expect(Ok(device.GetSigData(pen_type, 0, 0)) == pen_, where + QStringLiteral("other pen data"));
    }
    Ok(device.Terminate());
    Ok(device.Release());
  }

  QString Create() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(names_.BusName(), names_.ClassObjectPath(),
                                       names_.ClassObjectInterface(), QStringLiteral("CreateInstance"));
    const QString path = Reply(call).value<QDBusObjectPath>().path();
    Say("object " + path.toStdString());
    return path;
  }

  // The device object at `path`, called with blocking calls (this host's
  // callback object answers on a thread of its own).
  bus::DeviceProxy Device(const QString& path) const {
    return bus::DeviceProxy(names_.edition(), path, bus::BlockingTransport(host_.Connection(), kCallMs));
  }

  // The result of a call that must succeed.
  template <class T>
  T Ok(const bus::Reply<T>& reply) const {
    Succeeded(reply.member, reply.message);
    return reply.value;
  }
  void Ok(const bus::Reply<void>& reply) const { Succeeded(reply.member, reply.message); }
  static void Succeeded(const QString& member, const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage) {
      throw Fault(member + QStringLiteral(" failed: ") + reply.errorName() + QLatin1Char(' ') +
                  reply.errorMessage());
    }
  }

  QVariant Reply(const QDBusMessage& call) {
    const QDBusMessage reply = host_.Connection().call(call, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      throw Fault(call.path() + QLatin1Char(' ') + call.member() + QStringLiteral(" failed: ") +
                  reply.errorName() + QLatin1Char(' ') + reply.errorMessage());
    }
    return reply.arguments().value(0);
  }

  static void Expect(bool holds, const QString& what) {
    if (!holds) throw Fault(what);
  }

  static void Say(const std::string& line) { std::cout << line << std::endl; }

  qint32 Width() const { return 300 + 10 * number_; }
  QString Folder() const { return QStringLiteral("C:\\Load\\host%1").arg(number_); }
  QString SigFile(int round) const { return Folder() + QStringLiteral("\\round%1.sig").arg(round); }
  // The host path of a path on drive C: of the machine root.
  QString HostPath(QString windows_path) const {
    return root_ + QStringLiteral("/drive_c") +
           windows_path.mid(2).replace(QLatin1Char('\\'), QLatin1Char('/'));
  }

  bus::BusNames names_;
  int number_;
  QString root_;
  TestHost host_;
  QString pen_;
  QString hash_;
  QString key_;
};

}  // namespace
}  // namespace plumeta::testing

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::cerr << "usage: e2e_load_host <deliverable> <host number> <rounds> <machine root>\n";
    return 2;
  }
  const plumeta::Edition* e =
      plumeta::editions::Find(plumeta::bus::FromQString(QString::fromLocal8Bit(argv[1])));
  if (!e) {
    std::cerr << "e2e_load_host: no build " << argv[1] << '\n';
    return 2;
  }
  try {
    plumeta::testing::LoadHost host(*e, std::atoi(argv[2]), QString::fromLocal8Bit(argv[4]));
    host.Run(std::atoi(argv[3]));
  } catch (const plumeta::testing::Fault& fault) {
    std::cerr << "host " << argv[2] << ": " << fault.What().toStdString() << std::endl;
    return 1;
  }
  return 0;
}
