// The road of one signing through a server program, one build of each
// revision: the signer script writes and taps OK on the LCD, the host polls
// meanwhile, fetches the pen data inside its NewDataNotification, takes
// images, round-trips a signature file, terminates and releases.

#include <pwd.h>
#include <unistd.h>

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <cmath>

#include "ProgramRig.h"
#include "TestHost.h"

namespace plumeta::testing {
namespace {

const QString kHash = QStringLiteral("a3f1c2d4e5b60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90");
const QString kOtherHash = QStringLiteral("0000c2d4e5b60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90");

// The signer waits while the host polls, writes one stroke of 60 points (10 ms
// apart) in the signing area, pauses, then taps the LCD's OK button (bottom
// left of the 320 x 240 LCD) and lifts the pen at once: the window's second
// run of its pen-up handler comes 600 ms after the touch, and by then the
// host's NewDataNotification must have ended, or that run accepts once more.
QString SignerScript() {
  QString stroke = QStringLiteral("stroke lcd");
  for (int i = 0; i < 60; ++i) {
    stroke += QStringLiteral(" %1,%2").arg(70 + 4 * i).arg(120 + static_cast<int>(40 * std::sin(i / 6.0)));
  }
  return QStringLiteral("wait 5000\n") + stroke + QStringLiteral("\nwait 4000\ntap lcd 10,228 0\n");
}

QString UserName() {
  const passwd* user = ::getpwuid(::geteuid());
  return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

void RunTheRoad(const Edition& e) {
  ProgramRig rig({}, SignerScript());
  rig.WriteSettings({ProgramRig::SettingsSection(
      e, {QStringLiteral("\"LogEnabled\"=\"1\""), QStringLiteral("\"LCDButtons\"=\"1\""),
          QStringLiteral("\"ImageFileFormat\"=dword:00000003")})});
  const bus::BusNames names(e);
  TestHost host(rig.Bus().Address(), names.CallbackInterface());
  const RemoteDevice device = RemoteDevice::Create(host.Connection(), e);
  ASSERT_FALSE(device.path.isEmpty());
  const qint64 pid = rig.ServerPid(host.Connection(), names.BusName());
  ASSERT_GT(pid, 0);

  // The host fetches the pen data inside its NewDataNotification.
  QMutex mutex;
  QString fetched_inside;
  host.On(QStringLiteral("NewDataNotification"), [&](const QDBusMessage& call, const QDBusConnection& c) {
    std::int32_t pen_type = 1;
    const QDBusMessage pen = bus::DeviceProxy(e, device.path, bus::BlockingTransport(c, ProgramRig::kCallMs))
                                 .GetSigData(pen_type, 0, 0)
                                 .message;
    QMutexLocker lock(&mutex);
    fetched_inside = pen.type() == QDBusMessage::ReplyMessage
                         ? pen.arguments().value(0).toString()
                         : QStringLiteral("FAILED ") + pen.errorMessage();
    return call.createReply();
  });

  ASSERT_TRUE(device.Initialize(TestHost::Path()));
  QElapsedTimer since_the_pad_opened;  // the signer script starts when DetectDevice opens the pad
  since_the_pad_opened.start();
  ASSERT_TRUE(Ok(device.DetectDevice()));
  EXPECT_TRUE(Ok(device.AcceptsDisplayContent()));
  Ok(device.SetDisplayContent(QStringLiteral("I agree.")));
  Ok(device.SetAnnotation(QStringLiteral("road test")));
  ASSERT_TRUE(Ok(device.Display()));

  // Before the signer writes (5 s after the pad opened), nothing is new. On
  // a loaded machine the calls up to here may take longer than that: then the
  // signer may be writing already, and this cannot be seen.
  const bool new_data_before = Ok(device.NewDataCheck());
  const bool active_before = Ok(device.ActivelySigning());
  if (since_the_pad_opened.elapsed() < 4500) {
    EXPECT_FALSE(new_data_before);
    EXPECT_FALSE(active_before);
  }
  // While the stroke comes in, each operation reports the new ink.
  bool active = active_before;
  bool new_data = new_data_before;
  EXPECT_TRUE(WaitFor(
      [&] {
        active = Ok(device.ActivelySigning()) || active;
        new_data = Ok(device.NewDataCheck()) || new_data;
        return active && new_data;
      },
      ProgramRig::kCallMs));
  // Once the stroke is done (no new ink for 450 ms) nothing more is new, and
  // 300 ms after its pen-up the signer no longer counts as active.
  int quiet = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        QThread::msleep(150);
        quiet = Ok(device.NewDataCheck()) ? 0 : quiet + 1;
        return quiet == 3;
      },
      ProgramRig::kCallMs));
  QThread::msleep(400);
  EXPECT_FALSE(Ok(device.NewDataCheck()));
  EXPECT_FALSE(Ok(device.ActivelySigning()));
  EXPECT_TRUE(rig.LogText().contains(QStringLiteral("  <ActivelySigning=Expired False\r\n")));

  // The signer taps OK: the host is told, then the window closes (AcceptClose is on).
  ASSERT_TRUE(WaitFor([&] { return host.Calls().contains(QStringLiteral("DisplayClosing(false)")); },
                      ProgramRig::kCallMs))
      << host.Calls().join(QLatin1Char(' ')).toStdString();
  // Besides these two the host is only asked for the Next and Previous buttons' states.
  QStringList told;
  for (const QString& c : host.Calls()) {
    if (c != QLatin1String("NextSignatureEnabled") && c != QLatin1String("PreviousSignatureEnabled"))
      told << c;
  }
  EXPECT_EQ(told,
            (QStringList{QStringLiteral("NewDataNotification"), QStringLiteral("DisplayClosing(false)")}));
  const QString pen = SigData(device, 1);
  EXPECT_TRUE(pen.startsWith(QStringLiteral("PZ1;"))) << pen.toStdString();
  {
    QMutexLocker lock(&mutex);
    EXPECT_EQ(fetched_inside, pen);
  }

  // A base64 image (type 3), its data type coming back.
  std::int32_t image_type = 3;
  const QDBusMessage image = device.GetSigData(image_type, 600, 200).message;
  ASSERT_EQ(image.type(), QDBusMessage::ReplyMessage) << image.errorMessage().toStdString();
  EXPECT_EQ(image.arguments().value(1).toInt(), 3);
  QByteArray bytes = QByteArray::fromBase64(image.arguments().value(0).toString().toLatin1());
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  EXPECT_EQ(reader.format(), QByteArray("bmp"));
  EXPECT_EQ(reader.read().size(), QSize(600, 200));
  // Type 4: a fixed name in the image folder that nothing writes.
  const QString fixed = SigData(device, 4);
  EXPECT_EQ(fixed, QStringLiteral("C:\\Tavex\\Temp\\tavexsigimage.bmp"));
  EXPECT_FALSE(QFile::exists(rig.HostPath(fixed)));

  // An image file named after the user and the UTC time to the millisecond.
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
  const QString name = Ok(device.GetImage(600, 200));
  const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);
  const QRegularExpressionMatch named =
      QRegularExpression(QStringLiteral("^C:\\\\Tavex\\\\Temp\\\\(.+)_(\\d{17})\\.jpg$")).match(name);
  ASSERT_TRUE(named.hasMatch()) << name.toStdString();
  EXPECT_EQ(named.captured(1), UserName());
  const QDateTime local = QDateTime::fromString(named.captured(2), QStringLiteral("yyyyMMddHHmmsszzz"));
  const QDateTime taken(local.date(), local.time(), Qt::UTC);
  EXPECT_TRUE(taken >= before && taken <= after) << named.captured(2).toStdString();
  const QString image_file = rig.HostPath(name);
  QImageReader written(image_file);
  EXPECT_EQ(written.format(), QByteArray("jpeg"));
  EXPECT_EQ(written.size(), QSize(600, 200));

  // A signature file bound to the document hash: loaded back under it, refused under another.
  ASSERT_TRUE(QDir().mkpath(rig.Root() + QStringLiteral("/drive_c/Signed")));
  const QString sig = QStringLiteral("C:\\Signed\\road.sig");
  EXPECT_TRUE(Ok(device.SetSigData(1, pen, kHash)));
  EXPECT_TRUE(Ok(device.SaveSigData(sig, kHash)));
  EXPECT_TRUE(ProgramRig::ReadFile(rig.HostPath(sig)).startsWith("PZSIG"));
  EXPECT_FALSE(Ok(device.SetSigData(2, sig, kOtherHash)));
  EXPECT_TRUE(Ok(device.SetSigData(2, sig, kHash)));
  EXPECT_EQ(SigData(device, 1), pen);

  // Terminate removes this user's image files (the signature file stays);
  // Release of the last object ends the server.
  Ok(device.Terminate());
  EXPECT_FALSE(QFile::exists(image_file));
  EXPECT_TRUE(QFile::exists(rig.HostPath(sig)));
  EXPECT_TRUE(device.Release().ok());
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
  EXPECT_FALSE(host.Connection().interface()->isServiceRegistered(names.BusName()));

  const QString log = rig.LogText();
  const QString version = bus::ToQString(e.Version());
  QStringList lines{QStringLiteral(">Initialize Plumeta V") + version, QStringLiteral("  <Initialize=True"),
                    QStringLiteral("  <DetectDevice=True"), QStringLiteral(">Terminate"),
                    QStringLiteral("  <Terminate")};
  // The first poll before any ink (unless the signer was quicker than the host: see above).
  if (!new_data_before) lines << QStringLiteral(">NewDataCheck LastFP=False LastPoints=0 Points=0");
  for (const QString& line : lines) {
    EXPECT_TRUE(log.contains(line + QStringLiteral("\r\n"))) << line.toStdString() << "\n"
                                                             << log.toStdString();
  }
}

TEST(SigningRoad, SecondRevision2018) { RunTheRoad(editions::k2018_2); }
TEST(SigningRoad, FirstRevision2014) { RunTheRoad(editions::k2014); }

}  // namespace
}  // namespace plumeta::testing
