/*
 * Tests the log that the fixture points at C:\Logs\test.log, driving the fake clock and file
 * system. Each line holds the source name right-aligned in 25 columns and a colon. Then come the
 * local date and time, the seconds since the first line and since the previous one, and the
 * message. The header is written together with the first line. Failed writes show plain boxes, and
 * ErrBox writes a line with an empty source before its warning box.
 */
#include "support/Log.h"

#include "SupportFixture.h"
#include "support/ErrorSinks.h"

namespace plumeta {
namespace {

using LogTest = SupportFixture;
using Box = fakes::RecordingMessageBoxes::Box;

// The header that each Log object writes once, before its first line.
const std::string kHeader = "========Filename========= ==Date== ==Time== ElapsedSecs  DeltaT ====Message====";

TEST_F(LogTest, HeaderThenLinesWithElapsedAndDelta) {
  // The stamp prints as yy-mm-dd hh:mm:ss from local time. Local time stays fixed while Advance
  // moves only the tick, which is why all three lines show 14:05:09.
  fake.clock.local = DateTime{2026, 3, 7, 14, 5, 9, 0};
  globals.g_Log->Msg(u"PlumetaZEVDevice", u">Initialize");
  fake.clock.Advance(2345);
  globals.g_Log->Msg(u"PlumetaZEVDevice", u"second");
  // 81155 ms later the elapsed time is 2.345 + 81.155 = 83.500 seconds, and the delta is 81.155.
  fake.clock.Advance(81155);
  globals.g_Log->Msg(u"SignCaptureForm", u"third");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            kHeader,
                            "         PlumetaZEVDevice:26-03-07 14:05:09 0000000.000 000.000 >Initialize",
                            "         PlumetaZEVDevice:26-03-07 14:05:09 0000002.345 002.345 second",
                            "          SignCaptureForm:26-03-07 14:05:09 0000083.500 081.155 third",
                        }));
}

TEST_F(LogTest, SourceNamesArePaddedToColumn25) {
  globals.g_Log->Msg(u"", u"error box line");
  globals.g_Log->Msg(u"AVeryLongSourceNameOf27Chars", u"x");
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  // An empty source prints as 25 spaces followed by the colon.
  EXPECT_EQ(lines[1].substr(0, 26), std::string(25, ' ') + ":");
  // A 28-character name is kept whole, which pushes the colon to column 29.
  EXPECT_EQ(lines[2].substr(0, 29), "AVeryLongSourceNameOf27Chars:");
}

TEST_F(LogTest, ADisabledLogWritesNothingAndTakesNoTick) {
  globals.g_Log->SetEnabled(false);
  // The tick reads are counted to show that a disabled log does not read the tick at all.
  const int reads = fake.clock.tick_reads;
  globals.g_Log->Msg(u"Log", u"hidden");
  EXPECT_EQ(fake.clock.tick_reads, reads);
  EXPECT_FALSE(fake.files.Contents(u"C:\\Logs\\test.log"));

  // A log that Init never gave a file name writes nothing and reads no tick, even while enabled.
  Log unnamed(globals);
  unnamed.SetEnabled(true);
  unnamed.Msg(u"Log", u"no file name");
  EXPECT_EQ(fake.clock.tick_reads, reads);

  fake.clock.Advance(5000);
  globals.g_Log->SetEnabled(true);
  globals.g_Log->Msg(u"Log", u"first");
  // 26 + 18 skips the source column with its colon and the date-time stamp. The first written line
  // starts the elapsed count at zero, so the 5000 ms that passed while the log was disabled are
  // not counted.
  EXPECT_EQ(LogLines().back().substr(26 + 18), "0000000.000 000.000 first");
}

TEST_F(LogTest, ANewLogObjectWritesTheHeaderAgain) {
  globals.g_Log->Msg(u"PlumetaZEVDevice", u"one");
  // A new Log object writes its own header and starts its timing again, in the same file.
  globals.g_Log = std::make_shared<Log>(globals);
  globals.g_Log->Init(u"C:\\Logs\\test.log");
  globals.g_Log->SetEnabled(true);
  fake.clock.Advance(700);
  globals.g_Log->Msg(u"PlumetaZEVDevice", u"two");
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], kHeader);
  EXPECT_EQ(lines[3].substr(26 + 18), "0000000.000 000.000 two");
}

TEST_F(LogTest, TheTickWrapsWithoutFailing) {
  // Starts 648 ms below 2^31, so after 1500 ms the tick passes the signed 32-bit limit, and the
  // difference still comes out as 1.500.
  fake.clock.tick = 2147483000;
  globals.g_Log->Msg(u"Log", u"before");
  fake.clock.Advance(1500);  // passes 2^31
  globals.g_Log->Msg(u"Log", u"after");
  EXPECT_EQ(LogLines().back().substr(26 + 18), "0000001.500 001.500 after");
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(LogTest, AMissingFolderShowsAPlainBoxPerFailingWrite) {
  // C:\Missing does not exist, so Msg fails at each of its three file steps, 120, 150 and 250,
  // with one box per failure.
  globals.g_Log->Init(u"C:\\Missing\\x.log");
  globals.g_Log->Msg(u"Log", u"lost");
  EXPECT_EQ(fake.boxes.Texts(), (std::vector<String>{u"ERROR #76 Log:Msg:120 Path not found",
                                                     u"ERROR #76 Log:Msg:150 Path not found",
                                                     u"ERROR #76 Log:Msg:250 Path not found"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, Box::kPlain);
}

TEST_F(LogTest, AFileThatCannotBeWrittenFailsAtTheOpenAndAtEveryWrite) {
  fake.files.AddFile(u"C:\\Logs\\test.log", {'o', 'l', 'd'});
  fake.files.MakeReadOnly(u"C:\\Logs\\test.log");
  globals.g_Log->Msg(u"Log", u"lost");
  EXPECT_EQ(fake.boxes.Texts(), (std::vector<String>{u"ERROR #70 Log:Msg:120 Permission denied",
                                                     u"ERROR #70 Log:Msg:150 Permission denied",
                                                     u"ERROR #70 Log:Msg:250 Permission denied"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, Box::kPlain);
  // The read-only file keeps its old contents.
  EXPECT_EQ(fake.files.Text(u"C:\\Logs\\test.log"), "old");
}

TEST_F(LogTest, TheHeaderAndTheFirstLineAreOneAppend) {
  globals.g_Log->Msg(u"Log", u"first");
  // The header and the first line go to the file in a single append, and each later line takes one
  // more.
  EXPECT_EQ(fake.files.appends, 1);
  globals.g_Log->Msg(u"Log", u"second");
  EXPECT_EQ(fake.files.appends, 2);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_EQ(lines[1].substr(26 + 18), "0000000.000 000.000 first");
}

TEST_F(LogTest, ErrBoxLogsThenShowsTheSystemModalWarning) {
  globals.g_AppTitle = u"PlumetaZEVDevice 2018.5.92.0";
  ErrBox(globals, u"ERROR #13 PlumetaZEVDevice:Class_Initialize:520 Type mismatch");
  EXPECT_EQ(LogLines().back().substr(0, 26), std::string(25, ' ') + ":");
  // 64 characters skip the 26 columns of source and colon, the 18 of the stamp, and the 20 of the
  // two time columns with their spaces.
  EXPECT_EQ(LogLines().back().substr(26 + 18 + 20),
            "ERROR #13 PlumetaZEVDevice:Class_Initialize:520 Type mismatch");
  ASSERT_EQ(fake.boxes.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes.boxes[0], (Box{Box::kWarning, u"PlumetaZEVDevice 2018.5.92.0",
                                      u"ERROR #13 PlumetaZEVDevice:Class_Initialize:520 Type mismatch"}));
}

TEST_F(LogTest, ErrBoxWithoutALogShowsAPlainBoxFirstAndUsesTheApplicationTitle) {
  // Without a log object, ErrBox's call to it fails with 91, which is shown first as a plain box.
  // The warning box still follows, titled with the application name given to GlobalVars.
  globals.g_Log.reset();
  ErrBox(globals, u"text");
  ASSERT_EQ(fake.boxes.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes.boxes[0],
            (Box{Box::kPlain, u"",
                 u"ERROR #91 GlobalVars:ErrBox:10 Object variable or With block variable not set"}));
  EXPECT_EQ(fake.boxes.boxes[1], (Box{Box::kWarning, u"PlumetaZEVDevice2018_2", u"text"}));
}

}  // namespace
}  // namespace plumeta
