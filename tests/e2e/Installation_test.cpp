// Installing into a prefix, preparing a machine root with the installed
// setup program, activation through the installed service files, and
// removing the installation again.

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
  // Builds a sorted list with one line per entry below folder. Two snapshots are equal only if
  // nothing was added, removed, rewritten or touched.
  QStringList entries;
  // Hidden and system entries are included, and the walk goes into every subfolder; . and .. are
  // skipped.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    // Paths are made relative to folder so that a line does not depend on where the tree lies.
    QString what = QDir(folder).relativeFilePath(info.filePath()) + QLatin1Char(' ');
    // This is checked before isDir, which follows links; a link to a folder therefore records its
    // target rather than the folder's time.
    if (info.isSymLink()) {
      what += QStringLiteral("link ") + info.symLinkTarget();
    } else if (info.isDir()) {
      // A folder records only its time of change, which moves when entries are added to it or
      // removed from it.
      what += QStringLiteral("folder ") + QString::number(info.lastModified().toMSecsSinceEpoch());
    } else {
      // A file records its bytes in hex plus its time, so even a rewrite with the same content
      // changes the line.
      what += QString::fromLatin1(ProgramRig::ReadFile(info.filePath()).toHex()) + QLatin1Char(' ') +
              QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries << what;
  }
  // Sorting removes any dependence on the order in which the iterator walks the tree.
  entries.sort();
  return entries;
}

using Outcome = ProgramRig::Run;

Outcome Start(const QString& program, const QStringList& arguments,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  // Every step in these tests gets the same limit of 120000 passed to RunProcess.
  return ProgramRig::RunProcess(program, arguments, env, 120000);
}

// Runs install, setup, a second setup, activation and removal in that order. Each step uses the
// prefix or root left by the steps before it, so the ASSERTs stop the test where a later step
// would have nothing to act on.
TEST(Installation, InstallsTheProgramsTheirActivationFilesAndTheResources) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString prefix = temp.filePath(QStringLiteral("prefix"));
  // Runs cmake --install on the build folder into a fresh prefix inside the temporary folder.
  const Outcome install = Start(
      QStringLiteral(PLUMETA_CMAKE),
      {QStringLiteral("--install"), QStringLiteral(PLUMETA_BUILD_DIR), QStringLiteral("--prefix"), prefix});
  ASSERT_EQ(install.status, 0) << install.err.toStdString();
  const QString bin = prefix + QStringLiteral("/" PLUMETA_INSTALL_BINDIR "/");
  // The servers are started by the bus, not by users: libexec, not bin.
  const QString libexec = prefix + QStringLiteral("/" PLUMETA_INSTALL_LIBEXECDIR "/");

  // For each edition, the program must be executable in libexec and absent from bin. Its service
  // file must name the prog_id and the program's absolute installed path.
  for (const Edition* e : editions::All()) {
    SCOPED_TRACE(ToUtf8(e->deliverable));
    const QString program = libexec + ToQString(e->deliverable);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(bin + ToQString(e->deliverable)));
    const QString service = prefix + QStringLiteral("/share/dbus-1/services/") + ToQString(e->prog_id) +
                            QStringLiteral(".service");
    EXPECT_EQ(QString::fromUtf8(ProgramRig::ReadFile(service)),
              QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(ToQString(e->prog_id), program));
  }
  EXPECT_TRUE(QFileInfo(bin + QStringLiteral("Zolnar")).isExecutable());
  EXPECT_TRUE(QFileInfo(bin + QStringLiteral("plumeta-setup")).isExecutable());
  EXPECT_TRUE(QFileInfo(bin + QStringLiteral("plumeta-host")).isExecutable());
  EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/" PLUMETA_INSTALL_LIBDIR "/libplumeta_d2xx.so")));
  // The installed pad settings must equal the shipped file byte for byte; later, setup must copy
  // the same bytes into the machine root.
  const QString shipped_ini = QStringLiteral(PLUMETA_SOURCE_DIR "/resources/pad/Scrivex.ini");
  EXPECT_EQ(
      ProgramRig::ReadFile(prefix + QStringLiteral("/" PLUMETA_INSTALL_DATADIR "/plumeta/pad/Scrivex.ini")),
      ProgramRig::ReadFile(shipped_ini));
  EXPECT_FALSE(ProgramRig::ReadFile(
                   prefix + QStringLiteral("/" PLUMETA_INSTALL_DATADIR "/plumeta/d2xx/sample-devices.txt"))
                   .isEmpty());

  // The installed setup program prepares a machine root; the port finder it links runs.
  const QString root = temp.filePath(QStringLiteral("machine"));
  // The installed setup program prepares the root, not the copy in the build folder.
  const Outcome setup = Start(bin + QStringLiteral("plumeta-setup"), {QStringLiteral("--root"), root});
  ASSERT_EQ(setup.status, 0) << setup.err.toStdString();
  // Uses endsWith because the output may hold earlier lines before the final status line.
  EXPECT_TRUE(setup.out.endsWith(QStringLiteral("machine root %1: ready\n").arg(root)))
      << setup.out.toStdString();
  EXPECT_EQ(ProgramRig::ReadFile(root + QStringLiteral("/drive_c/WINDOWS/Scrivex.ini")),
            ProgramRig::ReadFile(shipped_ini));
  const QString zolnar = root + QStringLiteral("/drive_c/WINDOWS/Scrivex/Zolnar.exe");
  // Zolnar.exe in the root is a link to the installed program, so running it runs the installed
  // binary.
  EXPECT_EQ(QFileInfo(zolnar).symLinkTarget(), bin + QStringLiteral("Zolnar"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("D2XX_DEVICE_TABLE"),
             QStringLiteral(PLUMETA_SOURCE_DIR "/resources/d2xx/sample-devices.txt"));
  // Runs the finder through the link with one vendor id, two product ids and a serial number,
  // against the sample device table set above.
  const Outcome port = Start(
      zolnar,
      {QStringLiteral("-vid"), QStringLiteral("0403"), QStringLiteral("-pid"), QStringLiteral("6001"),
       QStringLiteral("-pid"), QStringLiteral("7110"), QStringLiteral("-sn"), QStringLiteral("TAVEXBSB")},
      env);
  // 7 is the status this test expects for the sample device table with these ids.
  EXPECT_EQ(port.status, 7) << port.err.toStdString();

  // What a user changed stays, and a second run changes nothing at all.
  QFile ini(root + QStringLiteral("/drive_c/WINDOWS/Scrivex.ini"));
  // Appending puts a user change at the end of the copied settings, and the second setup must keep
  // it.
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write("; changed here\n");
  ini.close();
  // Taken after the user change, so the comparison covers only what the second run does.
  const QStringList before = Snapshot(root);
  const Outcome again = Start(bin + QStringLiteral("plumeta-setup"), {QStringLiteral("--root"), root});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, QStringLiteral("machine root %1: ready, nothing to do\n").arg(root));
  // Times are compared too, so equal snapshots mean no entry was written or even touched.
  EXPECT_EQ(Snapshot(root), before);

  // The installed activation files start the installed programs.
  QProcessEnvironment bus_env = PrivateBus::ProgramEnvironment();
  // The server the bus starts inherits this environment, so it uses the prepared machine root.
  bus_env.insert(QStringLiteral("PLUMETA_ROOT"), root);
  PrivateBus bus(bus_env);
  ASSERT_TRUE(bus.Started()) << bus.Error().toStdString();
  const QString name = ToQString(editions::k2014_2.prog_id);
  // Only this one edition's installed service file goes into the private bus's folder, so
  // activation depends on the installed file alone.
  ASSERT_TRUE(
      QFile::copy(prefix + QStringLiteral("/share/dbus-1/services/") + name + QStringLiteral(".service"),
                  bus.ServiceFolder() + QLatin1Char('/') + name + QStringLiteral(".service")));
  QDBusConnection host = bus.Connect();
  // No server is running yet. Calling CreateInstance on the class object makes the bus start the
  // program that the service file names.
  const QDBusMessage created =
      ProgramRig::Call(host, name, QStringLiteral("/PlumetaZEVDevice2014"),
                       QStringLiteral("PlumetaZEV2.ClassObject"), QStringLiteral("CreateInstance"));
  ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
  const qint64 pid = host.interface()->servicePid(name).value();
  // /proc/<pid>/exe resolves to the running binary, which must be the installed program in
  // libexec.
  EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
            libexec + ToQString(editions::k2014_2.deliverable));
  // Releases the object whose path CreateInstance returned. With its only object gone, the server
  // is expected to end.
  RemoteDevice(host, editions::k2014_2, created.arguments().value(0).value<QDBusObjectPath>().path())
      .Release();
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, ProgramRig::kCallMs));

  // The uninstall target's script removes every file the install listed
  // (the activation files too) and our folders it left empty; the machine
  // root stays.
  const Outcome removed =
      Start(QStringLiteral(PLUMETA_CMAKE),
            {QStringLiteral("-DMANIFEST=" PLUMETA_BUILD_DIR "/install_manifest.txt"), QStringLiteral("-P"),
             QStringLiteral(PLUMETA_SOURCE_DIR "/cmake/Uninstall.cmake")});
  // Runs the uninstall script directly, using the manifest that the install wrote.
  ASSERT_EQ(removed.status, 0) << removed.err.toStdString();
  QStringList left;
  // Only files are collected: folders outside ours may remain, but no file may.
  QDirIterator files(prefix, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) left << files.next();
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/" PLUMETA_INSTALL_DATADIR "/plumeta")));
  // The machine root lies outside the prefix, so it keeps its hive.
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/registry/HKLM.reg")));
}

// The machine root that setup prepares when none is named is the user's
// data, beside what an install into ~/.local keeps in share/plumeta; with
// --signing-settings every edition gets what a person needs to sign, and a
// value that is there stays.
TEST(Installation, SetupPreparesTheDefaultRootAndTheSigningSettings) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // With PLUMETA_ROOT and XDG_DATA_HOME removed and HOME pointing into the temporary folder, setup
  // must fall back to HOME/.local/share/plumeta-root.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("PLUMETA_ROOT"));
  env.remove(QStringLiteral("XDG_DATA_HOME"));
  env.insert(QStringLiteral("HOME"), temp.path());
  const QString root = temp.filePath(QStringLiteral(".local/share/plumeta-root"));
  // The hive already exists before setup, holding one value, HideCapWin, written as plain text
  // with CRLF line ends.
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/registry")));
  ASSERT_TRUE(
      ProgramRig::WriteFile(root + QStringLiteral("/registry/HKLM.reg"),
                            "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavex\\PlumetaZEVDevice2015\\Properties]\r\n"
                            "\"HideCapWin\"=\"1\"\r\n"));
  const QString setup = ProgramRig::Program(QStringLiteral("plumeta-setup"));
  // No --root is given, so setup must find the default root by itself.
  const Outcome run = Start(setup, {QStringLiteral("--signing-settings")}, env);
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.endsWith(QStringLiteral("machine root %1: ready\n").arg(root)))
      << run.out.toStdString();
  // Four settings keys (the 2016 edition's builds carry 2017 in their names), three values each, one there.
  EXPECT_EQ(run.out.count(QStringLiteral("\nset HKEY_LOCAL_MACHINE\\SOFTWARE")), 4 * 3 - 1)
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral(
      "set HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavex\\PlumetaZEVDevice2016\\Properties\\LCDButtons=1\n")))
      << run.out.toStdString();
  // The value that was already there is not set again.
  EXPECT_FALSE(run.out.contains(QStringLiteral("PlumetaZEVDevice2015\\Properties\\HideCapWin")));
  const QByteArray bytes = ProgramRig::ReadFile(root + QStringLiteral("/registry/HKLM.reg"));
  // Setup has rewritten the hive as UTF-16 little endian, which begins with the byte order mark FF
  // FE.
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  // Skips the mark, which is one UTF-16 unit, and reads the rest as size / 2 - 1 units; for
  // example, 202 bytes give 100 units.
  const QString hive =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()) + 1, bytes.size() / 2 - 1);
  // The value present before setup survives the rewrite.
  EXPECT_TRUE(hive.contains(QStringLiteral("\"HideCapWin\"=\"1\""))) << hive.toStdString();

  // With every value already in place, a second run reports nothing to do.
  const Outcome again = Start(setup, {QStringLiteral("--signing-settings")}, env);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, QStringLiteral("machine root %1: ready, nothing to do\n").arg(root));
}

}  // namespace
}  // namespace plumeta::testing
