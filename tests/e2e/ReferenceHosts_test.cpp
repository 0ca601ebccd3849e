// The reference hosts against the server programs: plumeta-host (ours, in
// C++) and a host in Python that uses python3-dbus only.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "ProgramRig.h"

namespace plumeta::testing {
namespace {

// Signs, then presses the capture window's Accept button (these hosts fetch
// inside their NewDataNotification for longer than the LCD's OK button allows:
// see SigningRoad_test.cpp). The pad opens when the host detects it, before the
// host has shown its document and the window: the signer waits for those, long
// enough for a loaded machine.
const QString kSigner = QStringLiteral(
    "wait 3000\n"
    "stroke lcd 80,120 100,100 120,130 140,100 160,130 180,100\n"
    "stroke lcd 90,150 170,150\n"
    "wait 300\n"
    "click Accept\n");
// The capture window shows, so that the signer can press its button.
const QString kShowWindow = QStringLiteral("\"HideCapWin\"=\"0\"");

// The step names of an output, one per line (its first word).
QStringList Steps(const QString& out) {
  QStringList steps;
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    steps << line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  }
  return steps;
}

// The path a summary line gives ("  image           /path (...)").
QString SummaryPath(const QString& out, const QString& what) {
  const QRegularExpression line(QStringLiteral("^  %1 +(/\\S+)").arg(QRegularExpression::escape(what)),
                                QRegularExpression::MultilineOption);
  return line.match(out).captured(1);
}

TEST(ReferenceHost, DrivesOneSigningAndTellsWhereTheFilesAre) {
  ProgramRig rig({}, kSigner);
  const Edition& e = editions::k2015_2;
  rig.WriteSettings({ProgramRig::SettingsSection(
      e, {QStringLiteral("\"LogEnabled\"=\"1\""), QStringLiteral("\"LCDButtons\"=\"1\""), kShowWindow})});
  const ProgramRig::Run run =
      rig.RunProgram(ProgramRig::Program(QStringLiteral("plumeta-host")),
                     {QStringLiteral("--build"), bus::ToQString(e.deliverable), QStringLiteral("--root"),
                      rig.Root(), QStringLiteral("--timeout"), QStringLiteral("60")},
                     120000);
  ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
  QStringList steps = Steps(run.out);
  steps.removeAll(QStringLiteral("NewDataCheck"));  // the polls that saw ink, if any
  // The server closes the capture window after the host's NewDataNotification
  // has answered, while the host goes on with its next call: the window's
  // DisplayClosing comes once, after the fetch, before the host ends its object.
  const qsizetype closing = steps.indexOf(QStringLiteral("DisplayClosing(False)"));
  EXPECT_EQ(steps.count(QStringLiteral("DisplayClosing(False)")), 1) << run.out.toStdString();
  EXPECT_GT(closing, steps.indexOf(QStringLiteral("GetImage(600,200)"))) << run.out.toStdString();
  EXPECT_LT(closing, steps.indexOf(QStringLiteral("Terminate"))) << run.out.toStdString();
  steps.removeAll(QStringLiteral("DisplayClosing(False)"));
  EXPECT_EQ(steps, (QStringList{"plumeta-host",
                                "CreateInstance",
                                "Initialize(/PlumetaHost)",
                                "DetectDevice",
                                "AcceptsDisplayContent",
                                "SetDisplayContent",
                                "SetAnnotation",
                                "SetTimeStamp",
                                "Display",
                                "waiting",
                                "NewDataNotification",
                                "GetSigData(1)",
                                "GetSigData(3)",
                                "GetImage(600,200)",
                                "SetSigData(1)",
                                "SaveSigData",
                                "SetSigData(2)",
                                "SetSigData(2)",
                                "GetSigData(1)",
                                "Terminate",
                                "Release",
                                "result:",
                                "pen",
                                "base64",
                                "image",
                                "signature",
                                "log"}))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nresult: signed\n")));

  // The files it names are there (the image a copy of the one the server removed at Terminate).
  const QString out_folder = rig.Root() + QStringLiteral("/drive_c/Tavex/Signed/");
  const QString pen = SummaryPath(run.out, QStringLiteral("pen data"));
  EXPECT_TRUE(pen.startsWith(out_folder)) << pen.toStdString();
  EXPECT_TRUE(ProgramRig::ReadFile(pen).startsWith("PZ1;"));
  EXPECT_TRUE(ProgramRig::ReadFile(SummaryPath(run.out, QStringLiteral("base64 image"))).startsWith("BM"));
  EXPECT_TRUE(ProgramRig::ReadFile(SummaryPath(run.out, QStringLiteral("image"))).startsWith("BM"));
  EXPECT_TRUE(
      ProgramRig::ReadFile(SummaryPath(run.out, QStringLiteral("signature file"))).startsWith("PZSIG"));
  const QString log = SummaryPath(run.out, QStringLiteral("log"));
  EXPECT_TRUE(ProgramRig::ReadFile(log).contains("  <Terminate\r\n")) << log.toStdString();
  EXPECT_TRUE(QDir(rig.Root() + QStringLiteral("/drive_c/Tavex/Temp"))
                  .entryList({QStringLiteral("*.bmp")}, QDir::Files)
                  .isEmpty());
}

TEST(ReferenceHost, GivesUpWhenNoSignerComesAndEndsItsObject) {
  ProgramRig rig;
  const ProgramRig::Run run = rig.RunProgram(
      ProgramRig::Program(QStringLiteral("plumeta-host")),
      {QStringLiteral("--root"), rig.Root(), QStringLiteral("--timeout"), QStringLiteral("1")}, 120000);
  EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(
      run.out.contains(QStringLiteral("\nTerminate\nRelease\nresult: not signed: no signature within 1 s\n")))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.endsWith(
      QStringLiteral("  log             none (LogEnabled is not \"1\" in the build's settings)\n")))
      << run.out.toStdString();
  QDBusConnection watcher = rig.Bus().Connect();
  EXPECT_TRUE(WaitFor(
      [&] {
        return !watcher.interface()->isServiceRegistered(QStringLiteral("PlumetaZEV2.PlumetaZEVDevice"));
      },
      ProgramRig::kCallMs));
}

TEST(ReferenceHost, RefusesABadCommandLine) {
  ProgramRig rig;
  struct Case {
    QStringList arguments;
    const char* error;
  };
  const Case cases[] = {
      {{QStringLiteral("--build"), QStringLiteral("PlumetaZEVDevice2019")},
       "no such build: PlumetaZEVDevice2019"},
      {{QStringLiteral("--timeout"), QStringLiteral("0")}, "--timeout takes 1 to 3600 seconds: 0"},
      {{QStringLiteral("--image-size"), QStringLiteral("600")},
       "--image-size takes WxH, 1 to 10000 each: 600"},
      {{QStringLiteral("--timeout")}, "--timeout needs a value"},
      {{QStringLiteral("--what")}, "unknown option: --what"},
      {{QStringLiteral("--what"), QStringLiteral("x")}, "unknown option: --what"},
  };
  for (const Case& c : cases) {
    const ProgramRig::Run run =
        rig.RunProgram(ProgramRig::Program(QStringLiteral("plumeta-host")), c.arguments, ProgramRig::kCallMs);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(
        QStringLiteral("plumeta-host: %1\nusage: plumeta-host").arg(QLatin1String(c.error))))
        << run.err.toStdString();
  }
  // The results must go where the server can write them: on a drive of its root.
  const ProgramRig::Run elsewhere = rig.RunProgram(
      ProgramRig::Program(QStringLiteral("plumeta-host")),
      {QStringLiteral("--root"), rig.Root(), QStringLiteral("--out"), rig.File(QStringLiteral("elsewhere"))},
      ProgramRig::kCallMs);
  EXPECT_EQ(elsewhere.status, 2);
  EXPECT_TRUE(elsewhere.err.contains(QStringLiteral("is on none of the drives of the machine root")))
      << elsewhere.err.toStdString();
}

TEST(PythonHost, DrivesOneSigningWithItsOwnCallbackObject) {
  ProgramRig rig({}, kSigner);
  rig.WriteSettings({ProgramRig::SettingsSection(editions::k2014_2, {kShowWindow})});
  ASSERT_TRUE(QDir().mkpath(rig.Root() + QStringLiteral("/drive_c/Signed")));
  const ProgramRig::Run run = rig.RunProgram(
      QStringLiteral(PLUMETA_SYSTEM_PYTHON),
      {QStringLiteral(PLUMETA_SOURCE_DIR "/tests/e2e/python/signing_host.py"), QStringLiteral("--build"),
       QStringLiteral("PlumetaZEVDevice2014_2"), QStringLiteral("--sig-path"),
       QStringLiteral("C:\\Signed\\python.sig"), QStringLiteral("--timeout"), QStringLiteral("60")},
      120000);
  ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
  for (const char* line :
       {"NewDataNotification      (callback) the signer accepted; fetching inside the callback",
        "SetSigData(2) other hash False", "SetSigData(2)            True",
        "GetSigData(1)            the same pen data", "Release", "result: signed"}) {
    EXPECT_TRUE(run.out.contains(QLatin1String(line) + QLatin1Char('\n'))) << line << "\n"
                                                                           << run.out.toStdString();
  }
  EXPECT_TRUE(
      ProgramRig::ReadFile(rig.Root() + QStringLiteral("/drive_c/Signed/python.sig")).startsWith("PZSIG"));
}

// Signs but never accepts: the host waits until its time is up.
const QString kSignsWithoutAccepting = QStringLiteral(
    "wait 300\n"
    "stroke lcd 80,120 100,100 120,130 140,100 160,130 180,100\n");

// The unique bus name of a process's connection, or an empty text.
QString UniqueNameOf(const QDBusConnection& connection, qint64 pid) {
  for (const QString& name : connection.interface()->registeredServiceNames().value()) {
    if (name.startsWith(QLatin1Char(':')) && connection.interface()->servicePid(name).value() == pid)
      return name;
  }
  return QString();
}

// Another client on the same bus calls the host's callback object as the
// server would: NewDataNotification while the signer has ink on the pad but
// has not accepted. The host must refuse it (AccessDenied), fetch nothing and
// keep waiting for the real signer, who never comes.
TEST(ReferenceHost, BothRefuseCallbacksFromAnyConnectionButTheServers) {
  struct Host {
    const char* name;
    QString program;
    QStringList arguments;
    QString callback_path;
    const Edition* edition;
    QString not_signed;
  };
  const Host hosts[] = {
      {"plumeta-host",
       ProgramRig::Program(QStringLiteral("plumeta-host")),
       {QStringLiteral("--timeout"), QStringLiteral("10")},
       QStringLiteral("/PlumetaHost"),
       &editions::k2018_2,
       QStringLiteral("result: not signed: no signature within 10 s")},
      {"python",
       QStringLiteral(PLUMETA_SYSTEM_PYTHON),
       {QStringLiteral(PLUMETA_SOURCE_DIR "/tests/e2e/python/signing_host.py"), QStringLiteral("--sig-path"),
        QStringLiteral("C:\\Signed\\python.sig"), QStringLiteral("--timeout"), QStringLiteral("10")},
       QStringLiteral("/PythonHost"),
       &editions::k2018_2,
       QStringLiteral("result: not signed: no signature in time")},
  };
  for (const Host& h : hosts) {
    SCOPED_TRACE(h.name);
    ProgramRig rig({}, kSignsWithoutAccepting);
    QStringList arguments = h.arguments;
    if (h.program.endsWith(QLatin1String("plumeta-host")))
      arguments << QStringLiteral("--root") << rig.Root();
    QProcess host;
    host.setProcessEnvironment(rig.HostEnvironment());
    host.start(h.program, arguments);
    QString out;
    ASSERT_TRUE(WaitForLine(host, out, QStringLiteral("waiting for the signer"), 60000))
        << out.toStdString() << host.readAllStandardError().toStdString();
    QDBusConnection forger = rig.Bus().Connect();
    const QString host_name = UniqueNameOf(forger, host.processId());
    ASSERT_FALSE(host_name.isEmpty());
    // The stroke is on the pad by now (it starts 300 ms after the pad opened).
    QThread::msleep(1500);
    const QDBusMessage forged =
        ProgramRig::Call(forger, host_name, h.callback_path, bus::BusNames(*h.edition).CallbackInterface(),
                         QStringLiteral("NewDataNotification"));
    EXPECT_EQ(forged.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(forged.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    ASSERT_TRUE(host.waitForFinished(120000));
    out += QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 1) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("NewDataNotification"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("GetSigData"))) << out.toStdString();
    EXPECT_TRUE(out.contains(h.not_signed)) << out.toStdString();
  }
}

}  // namespace
}  // namespace plumeta::testing
