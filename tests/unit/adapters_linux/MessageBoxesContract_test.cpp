// Message boxes: the recording fake and the unattended boxes answer alike; the
// unattended boxes leave one line per box; Qt boxes show what they are given.
#include "contract/MessageBoxesContract.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "TempRoot.h"
#include "adapters/posix/PosixUnattendedBoxes.h"
#include "adapters/qt/QtMessageBoxes.h"
#include "adapters/qt/SessionMessageBoxes.h"
#include "fakes/FakeServices.h"

namespace plumeta::contract {
namespace {

using testing_support::TempRoot;

// Both fixtures expose their implementation under the same member name, boxes.
struct RecordingImpl {
  fakes::RecordingMessageBoxes boxes;
};
struct UnattendedImpl {
  TempRoot root;
  // The last argument is the answer-yes flag; false makes every question answer No.
  std::unique_ptr<UnattendedMessageBoxes> owned =
      adapters::MakeUnattendedMessageBoxes(u"PlumetaZEVDevice2018_2", root.Path() / "messagebox.log", false);
  // owned is declared before boxes, so it is built first and the reference binds to an object that
  // already exists.
  UnattendedMessageBoxes& boxes = *owned;
};

using Implementations = ::testing::Types<RecordingImpl, UnattendedImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, MessageBoxesContract, Implementations);

}  // namespace
}  // namespace plumeta::contract

namespace plumeta {
namespace {

using contract::ExpectYesThreeTimesInARowThenNo;
using contract::WithoutStamps;
using testing_support::ScopedEnv;
using testing_support::TempRoot;

TEST(UnattendedMessageBoxes, EachBoxLeavesOneLineOnStderrAndInTheLog) {
  TempRoot root;
  const auto boxes =
      adapters::MakeUnattendedMessageBoxes(u"PlumetaZEVDevice2018_2", root.Path() / "messagebox.log", false);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(contract::ShowOneOfEachKind(*boxes));
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> expected = contract::OneOfEachKindLines("No");
  // The log and stderr must hold the same lines once their stamps are removed.
  EXPECT_EQ(WithoutStamps(root.Read("messagebox.log")), expected);
  EXPECT_EQ(WithoutStamps(err), expected);
}

TEST(UnattendedMessageBoxes, ThePlumetaAnswerVariableTurnsTheAnswerToYes) {
  const struct {
    const char* value;
    bool yes;
  } cases[] = {{"yes", true}, {"YES", true}, {"no", false}, {"1", false}, {nullptr, false}};
  for (const auto& c : cases) {
    ScopedEnv env("PLUMETA_ANSWER", c.value);
    EXPECT_EQ(adapters::AnswerYesFromEnvironment(), c.yes) << (c.value ? c.value : "unset");
  }
  TempRoot root;
  // The sub folder does not exist yet, but the read below expects the log inside it after the
  // first box.
  const auto boxes = adapters::MakeUnattendedMessageBoxes(u"T", root.Path() / "sub" / "messagebox.log", true);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(boxes->AskYesNo(u"Retry?"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(root.Read("sub/messagebox.log").find("answer=Yes"), std::string::npos);
}

TEST(UnattendedMessageBoxes, YesIsGivenThreeTimesInARowThenNo) {
  TempRoot root;
  const auto boxes = adapters::MakeUnattendedMessageBoxes(u"T", root.Path() / "messagebox.log", true);
  // With yes on, the answers follow the contract's three-Yes pattern, and the box after the third
  // Yes is logged with answer=No.
  ExpectYesThreeTimesInARowThenNo(*boxes);
  const std::string log = root.Read("messagebox.log");
  EXPECT_NE(log.find("text=\"Retry?\" answer=No"), std::string::npos);
}

TEST(SessionMessageBoxes, NoPersonAtTheScreenMeansUnattended) {
  const struct {
    const char* unattended;
    const char* platform;
    const char* display;
    bool expected;
  } cases[] = {
      {"1", "xcb", ":0", true},          {nullptr, "offscreen", ":0", true},
      {nullptr, "minimal", ":0", true},  {nullptr, "xcb", nullptr, true},
      {nullptr, nullptr, nullptr, true}, {nullptr, "wayland", nullptr, true},
      {"0", "xcb", ":0", true},  // and no QApplication in this process yet
  };
  // WAYLAND_DISPLAY is cleared for every case, so the wayland case has no display. Every case
  // expects unattended, even PLUMETA_UNATTENDED=0 on xcb with a display, because no QApplication
  // exists yet.
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  for (const auto& c : cases) {
    ScopedEnv a("PLUMETA_UNATTENDED", c.unattended);
    ScopedEnv b("QT_QPA_PLATFORM", c.platform);
    ScopedEnv d("DISPLAY", c.display);
    EXPECT_EQ(adapters::IsUnattended(), c.expected) << (c.platform ? c.platform : "unset");
  }
  TempRoot root;
  ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  // Under the offscreen platform the session boxes are the unattended ones, and they log to the
  // root's messagebox.log.
  auto boxes = adapters::MakeSessionMessageBoxes(adapters::MachineRoot(root.Path()), u"App");
  ASSERT_NE(dynamic_cast<UnattendedMessageBoxes*>(boxes.get()), nullptr);
  ::testing::internal::CaptureStderr();
  boxes->ShowPlain(u"hello");
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(root.Read("messagebox.log").find("plain title=\"App\" text=\"hello\""), std::string::npos);
}

// Answers the next modal box with a button after noting what it showed.
struct BoxSeen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool on_top = false;
};
void AnswerNextBox(QMessageBox::StandardButton button, BoxSeen& seen) {
  // The timer fires every 10 ms, because the box only appears inside the blocking call that
  // follows; the timer deletes itself once it has answered.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, button, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No modal box is shown yet, so the next tick tries again.
    if (!box) return;
    seen = BoxSeen{box->windowTitle(), box->text(), box->icon(),
                   box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
    // The timer stops before the click, because the click closes the box and returns control to
    // the test.
    timer->stop();
    timer->deleteLater();
    box->button(button)->click();
  });
  timer->start(10);
}

TEST(QtMessageBoxes, ShowTheirTitlesTextsAndAnswers) {
  ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "adapters_linux_tests";
  char* argv[] = {name, nullptr};
  // A real QApplication on the offscreen platform, so these boxes are Qt widgets that nobody sees.
  QApplication app(argc, argv);
  adapters::QtMessageBoxes boxes(u"PlumetaZEVDevice2018_2");
  BoxSeen seen;

  AnswerNextBox(QMessageBox::Ok, seen);
  boxes.ShowPlain(u"plain text");
  EXPECT_EQ(seen.title.toStdString(), "PlumetaZEVDevice2018_2");
  EXPECT_EQ(seen.text.toStdString(), "plain text");
  // ShowPlain uses the title given at construction and shows no icon.
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);

  AnswerNextBox(QMessageBox::Ok, seen);
  boxes.ShowWarning(u"Title", u"warning text");
  EXPECT_EQ(seen.title.toStdString(), "Title");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  // A warning carries its own title and stays on top of other windows.
  EXPECT_TRUE(seen.on_top);

  AnswerNextBox(QMessageBox::Yes, seen);
  EXPECT_TRUE(boxes.AskYesNo(u"Retry?"));
  EXPECT_EQ(seen.title.toStdString(), "PlumetaZEVDevice2018_2");
  AnswerNextBox(QMessageBox::No, seen);
  EXPECT_FALSE(boxes.AskYesNo(u"Retry?"));
}

}  // namespace
}  // namespace plumeta
