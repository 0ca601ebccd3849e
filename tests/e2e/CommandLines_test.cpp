// The command lines of our programs: --help and --version on each, and an
// unknown option refused with its name and exit status 2.

#include "ProgramRig.h"

namespace plumeta::testing {
namespace {

using bus::ToQString;

struct Program {
  QString name;     // as it names itself
  QString version;  // what --version prints after the name
};

std::vector<Program> OurPrograms() {
  std::vector<Program> programs;
  for (const Edition* e : editions::All())
    programs.push_back({ToQString(e->deliverable), ToQString(e->Version())});
  programs.push_back({QStringLiteral("plumeta-host"), QStringLiteral(PLUMETA_VERSION)});
  programs.push_back({QStringLiteral("plumeta-setup"), QStringLiteral(PLUMETA_VERSION)});
  return programs;
}

TEST(CommandLines, EveryProgramHasHelpAndVersionAndRefusesAnUnknownOption) {
  // No display and no bus: the texts need neither.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
    env.remove(QLatin1String(name));
  for (const Program& p : OurPrograms()) {
    SCOPED_TRACE(p.name.toStdString());
    const QString program = ProgramRig::Program(p.name);
    const auto help = ProgramRig::RunProcess(program, {QStringLiteral("--help")}, env, 20000);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: %1 ").arg(p.name))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << help.out.toStdString();

    const auto version = ProgramRig::RunProcess(program, {QStringLiteral("--version")}, env, 20000);
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("%1 %2\n").arg(p.name, p.version));

    for (const QStringList& arguments : {QStringList{QStringLiteral("--frobnicate")},
                                         QStringList{QStringLiteral("--frobnicate"), QStringLiteral("x")}}) {
      const auto unknown = ProgramRig::RunProcess(program, arguments, env, 20000);
      EXPECT_EQ(unknown.status, 2);
      EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("%1: unknown option: --frobnicate").arg(p.name)))
          << unknown.err.toStdString();
      EXPECT_TRUE(unknown.out.isEmpty()) << unknown.out.toStdString();
    }
  }
  // The servers keep their own options: a bad idle time is named as such.
  const auto idle = ProgramRig::RunProcess(ProgramRig::Program(editions::k2018_2),
                                           {QStringLiteral("--idle-exit-ms=0")}, env, 20000);
  EXPECT_EQ(idle.status, 2);
  EXPECT_EQ(idle.err,
            QStringLiteral("PlumetaZEVDevice2018_2: --idle-exit-ms takes 1 to 3600000 milliseconds: 0 "
                           "(see --help)\n"));
  const auto name = ProgramRig::RunProcess(ProgramRig::Program(editions::k2014),
                                           {QStringLiteral("--bus-name")}, env, 20000);
  EXPECT_EQ(name.status, 0);
  EXPECT_EQ(name.out, QStringLiteral("PlumetaZEV.PlumetaZEVDevice2014\n"));
}

}  // namespace
}  // namespace plumeta::testing
