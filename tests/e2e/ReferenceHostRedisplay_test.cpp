// The reference host as a real host acts: when the signer clears the pad, the
// server clears the LCD and calls ClearCurrent, and the host shows the
// document again (the LCD's buttons and text come back).

#include <QImage>
#include <QRegularExpression>

#include "ProgramRig.h"

namespace plumeta::testing {
namespace {

TEST(ReferenceHost, ShowsTheDocumentAgainWhenTheSignerClears) {
  QTemporaryDir pictures;
  ASSERT_TRUE(pictures.isValid());
  const QString cleared = pictures.filePath(QStringLiteral("cleared.png"));
  const QString shown_again = pictures.filePath(QStringLiteral("shown-again.png"));
  // Once the host has shown the document and the window (long enough for a
  // loaded machine), signs, presses Clear, looks at the LCD, and again once the
  // host has had time to show the document; then signs and accepts.
  const QString signer = QStringLiteral(
                             "wait 3000\n"
                             "stroke lcd 80,120 100,100 120,130 140,100\n"
                             "wait 300\n"
                             "click Clear\n"
                             "snapshot pad %1\n"
                             "wait 2500\n"
                             "snapshot pad %2\n"
                             "stroke lcd 90,150 170,150\n"
                             "wait 300\n"
                             "click Accept\n")
                             .arg(cleared, shown_again);
  ProgramRig rig({}, signer);
  const Edition& e = editions::k2018_2;
  rig.WriteSettings({ProgramRig::SettingsSection(
      e, {QStringLiteral("\"LCDButtons\"=\"1\""), QStringLiteral("\"HideCapWin\"=\"0\"")})});
  const ProgramRig::Run run =
      rig.RunProgram(ProgramRig::Program(QStringLiteral("plumeta-host")),
                     {QStringLiteral("--root"), rig.Root(), QStringLiteral("--timeout"), QStringLiteral("60"),
                      QStringLiteral("--time-stamp"), QStringLiteral("2026-12-14 13:01")},
                     120000);
  ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nSetTimeStamp               \"2026-12-14 13:01\"\n")))
      << run.out.toStdString();
  // The prompt names the LCD's buttons.
  EXPECT_TRUE(run.out.contains(QStringLiteral("tap \"->\" to turn the text pages")) &&
              run.out.contains(QStringLiteral("then tap \"OK\"")))
      << run.out.toStdString();
  const QRegularExpression again(QStringLiteral(
      "\nClearCurrent +\\(callback\\) the signer cleared the pad\n(NewDataCheck .*\n)?DetectDevice +True\n"
      "SetDisplayContent +\"I agree to the terms of this document.\"\n"
      "Display +True \\(the document shown again\\)\n"));
  EXPECT_TRUE(again.match(run.out).hasMatch()) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nresult: signed\n")));

  // The LCD's button column (left of the signing area): empty once cleared, drawn again by the host.
  auto button_pixels = [](const QString& file) {
    const QImage image(file);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width() / 10; ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return image.isNull() ? -1 : dark;
  };
  EXPECT_EQ(button_pixels(cleared), 0);
  EXPECT_GT(button_pixels(shown_again), 0);
}

}  // namespace
}  // namespace plumeta::testing
