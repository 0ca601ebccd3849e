// Installing into a prefix, preparing a machine root with the installed
// setup program, and activation through the installed service files.

#include <QDBusObjectPath>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "ProgramRig.h"

namespace plumeta::testing {
namespace {

using bus::ToQString;

// Every entry below a folder with its kind, bytes or target, and time of change.
QStringList Snapshot(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    QString what = QDir(folder).relativeFilePath(info.filePath()) + QLatin1Char(' ');
    if (info.isSymLink()) {
      what += QStringLiteral("link ") + info.symLinkTarget();
    } else if (info.isDir()) {
      what += QStringLiteral("folder ") + QString::number(info.lastModified().toMSecsSinceEpoch());
    } else {
      what += QString::fromLatin1(ProgramRig::ReadFile(info.filePath()).toHex()) + QLatin1Char(' ') +
              QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries << what;
  }
  entries.sort();
  return entries;
}

using Outcome = ProgramRig::Run;

Outcome Start(const QString& program, const QStringList& arguments,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  return ProgramRig::RunProcess(program, arguments, env, 120000);
}

TEST(Installation, InstallsTheProgramsTheirActivationFilesAndTheResources) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString prefix = temp.filePath(QStringLiteral("prefix"));
  const Outcome install = Start(
      QStringLiteral(PLUMETA_CMAKE),
      {QStringLiteral("--install"), QStringLiteral(PLUMETA_BUILD_DIR), QStringLiteral("--prefix"), prefix});
  ASSERT_EQ(install.status, 0) << install.err.toStdString();
  const QString bin = prefix + QStringLiteral("/" PLUMETA_INSTALL_BINDIR "/");

  for (const Edition* e : editions::All()) {
    SCOPED_TRACE(ToUtf8(e->deliverable));
    const QString program = bin + ToQString(e->deliverable);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    const QString service = prefix + QStringLiteral("/share/dbus-1/services/") + ToQString(e->prog_id) +
                            QStringLiteral(".service");
    EXPECT_EQ(QString::fromUtf8(ProgramRig::ReadFile(service)),
              QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(ToQString(e->prog_id), program));
  }
  EXPECT_TRUE(QFileInfo(bin + QStringLiteral("Zolnar")).isExecutable());
  EXPECT_TRUE(QFileInfo(bin + QStringLiteral("plumeta-setup")).isExecutable());
  EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/" PLUMETA_INSTALL_LIBDIR "/libplumeta_d2xx.so")));
  const QString shipped_ini = QStringLiteral(PLUMETA_SOURCE_DIR "/resources/pad/Scrivex.ini");
  EXPECT_EQ(
      ProgramRig::ReadFile(prefix + QStringLiteral("/" PLUMETA_INSTALL_DATADIR "/plumeta/pad/Scrivex.ini")),
      ProgramRig::ReadFile(shipped_ini));
  EXPECT_FALSE(ProgramRig::ReadFile(
                   prefix + QStringLiteral("/" PLUMETA_INSTALL_DATADIR "/plumeta/d2xx/sample-devices.txt"))
                   .isEmpty());

  // The installed setup program prepares a machine root; the port finder it links runs.
  const QString root = temp.filePath(QStringLiteral("machine"));
  const Outcome setup = Start(bin + QStringLiteral("plumeta-setup"), {QStringLiteral("--root"), root});
  ASSERT_EQ(setup.status, 0) << setup.err.toStdString();
  EXPECT_TRUE(setup.out.endsWith(QStringLiteral("machine root %1: ready\n").arg(root)))
      << setup.out.toStdString();
  EXPECT_EQ(ProgramRig::ReadFile(root + QStringLiteral("/drive_c/WINDOWS/Scrivex.ini")),
            ProgramRig::ReadFile(shipped_ini));
  const QString zolnar = root + QStringLiteral("/drive_c/WINDOWS/Scrivex/Zolnar.exe");
  EXPECT_EQ(QFileInfo(zolnar).symLinkTarget(), bin + QStringLiteral("Zolnar"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("D2XX_DEVICE_TABLE"),
             QStringLiteral(PLUMETA_SOURCE_DIR "/resources/d2xx/sample-devices.txt"));
  const Outcome port = Start(
      zolnar,
      {QStringLiteral("-vid"), QStringLiteral("0403"), QStringLiteral("-pid"), QStringLiteral("6001"),
       QStringLiteral("-pid"), QStringLiteral("7110"), QStringLiteral("-sn"), QStringLiteral("TAVEXBSB")},
      env);
  EXPECT_EQ(port.status, 7) << port.err.toStdString();

  // What a user changed stays, and a second run changes nothing at all.
  QFile ini(root + QStringLiteral("/drive_c/WINDOWS/Scrivex.ini"));
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write("; changed here\n");
  ini.close();
  const QStringList before = Snapshot(root);
  const Outcome again = Start(bin + QStringLiteral("plumeta-setup"), {QStringLiteral("--root"), root});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, QStringLiteral("machine root %1: ready, nothing to do\n").arg(root));
  EXPECT_EQ(Snapshot(root), before);

  // The installed activation files start the installed programs.
  QProcessEnvironment bus_env = PrivateBus::ProgramEnvironment();
  bus_env.insert(QStringLiteral("PLUMETA_ROOT"), root);
  PrivateBus bus(bus_env);
  ASSERT_TRUE(bus.Started()) << bus.Error().toStdString();
  const QString name = ToQString(editions::k2014_2.prog_id);
  ASSERT_TRUE(
      QFile::copy(prefix + QStringLiteral("/share/dbus-1/services/") + name + QStringLiteral(".service"),
                  bus.ServiceFolder() + QLatin1Char('/') + name + QStringLiteral(".service")));
  QDBusConnection host = bus.Connect();
  const QDBusMessage created =
      ProgramRig::Call(host, name, QStringLiteral("/PlumetaZEVDevice2014"),
                       QStringLiteral("PlumetaZEV2.ClassObject"), QStringLiteral("CreateInstance"));
  ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
  const qint64 pid = host.interface()->servicePid(name).value();
  EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
            bin + ToQString(editions::k2014_2.deliverable));
  RemoteDevice(host, editions::k2014_2, created.arguments().value(0).value<QDBusObjectPath>().path())
      .Release();
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));
}

}  // namespace
}  // namespace plumeta::testing
