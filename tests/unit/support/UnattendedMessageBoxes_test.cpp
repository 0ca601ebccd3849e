// The one unattended message box of every platform, on the fake file system
// and clock: the lines it leaves, where they go, and a log that cannot be
// written.
#include "support/UnattendedMessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"

namespace plumeta {
namespace {

class UnattendedMessageBoxesTest : public ::testing::Test {
 protected:
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  std::ostringstream err;
};

TEST_F(UnattendedMessageBoxesTest, EachBoxLeavesOneStampedLineOnStandardErrorAndInTheLog) {
  UnattendedMessageBoxes boxes(u"PlumetaZEVDevice2018_2", files, u"C:\\Root\\messagebox.log", clock, err,
                               false);
  files.AddFolder(u"C:\\Root");
  boxes.ShowPlain(u"ERROR #13 \"x\"");
  clock.local = DateTime{2027, 1, 2, 3, 4, 5, 600};
  boxes.ShowWarning(u"PlumetaZEVDevice2018", u"line\r\nnext\tend");
  EXPECT_FALSE(boxes.AskYesNo(u"Caf\u00E9?"));
  const std::string expected =
      "2026-12-14 09:30:05 plain title=\"PlumetaZEVDevice2018_2\" text=\"ERROR #13 \\\"x\\\"\"\n"
      "2027-01-02 03:04:05 warning title=\"PlumetaZEVDevice2018\" text=\"line\\r\\nnext\\tend\"\n"
      "2027-01-02 03:04:05 question title=\"PlumetaZEVDevice2018_2\" text=\"Caf\xC3\xA9?\" answer=No\n";
  EXPECT_EQ(err.str(), expected);
  EXPECT_EQ(files.Text(u"C:\\Root\\messagebox.log"), expected);
  EXPECT_EQ(files.appends, 0);  // bytes as they are, no CR LF line
}

TEST_F(UnattendedMessageBoxesTest, TheLogsMissingFoldersAreMade) {
  UnattendedMessageBoxes boxes(u"T", files, u"C:\\Users\\jdoe/Plumeta\\messagebox.log", clock, err, true);
  EXPECT_TRUE(boxes.AskYesNo(u"Retry?"));
  EXPECT_EQ(files.CreatedFolders(),
            (std::vector<String>{u"C:\\Users", u"C:\\Users\\jdoe", u"C:\\Users\\jdoe/Plumeta"}));
  EXPECT_EQ(files.Text(u"C:\\Users\\jdoe\\Plumeta\\messagebox.log"),
            "2026-12-14 09:30:05 question title=\"T\" text=\"Retry?\" answer=Yes\n");
}

// A box never fails: where the log cannot be written, the line on standard
// error stands alone, and the question still answers.
TEST_F(UnattendedMessageBoxesTest, ALogThatCannotBeWrittenLeavesTheLineOnStandardErrorAlone) {
  const struct {
    const char* what;
    const char16_t* log;
    std::function<void(fakes::FakeFileSystem&)> arrange;
  } cases[] = {
      {"read-only log", u"C:\\messagebox.log",
       [](fakes::FakeFileSystem& f) { f.MakeReadOnly(u"C:\\messagebox.log"); }},
      {"folder cannot be made", u"C:\\Logs\\m.log",
       [](fakes::FakeFileSystem& f) { f.FailCreateFolder(u"C:\\Logs", 70); }},
      {"every call fails", u"C:\\Logs\\m.log", [](fakes::FakeFileSystem& f) { f.FailEverything(57); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeFileSystem broken;
    c.arrange(broken);
    std::ostringstream out;
    const String log = c.log;
    UnattendedMessageBoxes boxes(u"T", broken, log, clock, out, true);
    EXPECT_TRUE(boxes.AskYesNo(u"Retry?"));
    boxes.ShowPlain(u"p");
    EXPECT_EQ(out.str(),
              "2026-12-14 09:30:05 question title=\"T\" text=\"Retry?\" answer=Yes\n"
              "2026-12-14 09:30:05 plain title=\"T\" text=\"p\"\n");
    broken.FailEverything(0);
    EXPECT_EQ(broken.Contents(log), std::nullopt);
  }
}

}  // namespace
}  // namespace plumeta
