/*
 * Checks how Procedure runs the numbered steps of one routine. Each Step or Test that raises is
 * turned into an error text by ErrorText and handed to the ErrorSink. What happens next depends on
 * options set before the steps run: stopping at the first failure, a callback run once on failure
 * that also ends the procedure, ending quietly on error 91 while a flag is set, and a decorator
 * that appends to each text. RecordingSink keeps every reported text so the tests can compare them
 * in order.
 */
#include "automation/Procedure.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumeta {
namespace {

// Collects each report in order, so a test can check both the count and the exact wording.
struct RecordingSink : ErrorSink {
  std::vector<String> texts;
  void Report(const String& text) override { texts.push_back(text); }
};

TEST(ErrorText, SeparatorsGoBetweenStatementAndDescription) {
  // The separator only changes what sits between the line number and the description: one blank,
  // nothing or two blanks. A negative error number is printed with its sign.
  EXPECT_EQ(
      ErrorText(13, u"Type mismatch", u"PlumetaZEVDevice", u"Class_Initialize", 520, Separator::kOneBlank),
      u"ERROR #13 PlumetaZEVDevice:Class_Initialize:520 Type mismatch");
  EXPECT_EQ(ErrorText(9, u"Subscript out of range", u"Bitmap", u"Pixel", 30, Separator::kNone),
            u"ERROR #9 Bitmap:Pixel:30Subscript out of range");
  EXPECT_EQ(ErrorText(-2147221504, u"x", u"RegistryFuncs", u"RegKeySetString", 60, Separator::kTwoBlanks),
            u"ERROR #-2147221504 RegistryFuncs:RegKeySetString:60  x");
}

TEST(Procedure, ReportsAFailingStepAndGoesOn) {
  RecordingSink sink;
  Procedure p(u"Log", u"Msg", sink, Separator::kOneBlank);
  std::vector<int> ran;
  // Step returns true when the body finishes and false when it raises. By default a failure
  // neither skips later steps nor ends the procedure, though Failed stays true afterwards.
  EXPECT_TRUE(p.Step(10, [&] { ran.push_back(10); }));
  EXPECT_FALSE(p.Step(20, [&] { Raise(err::kOverflow); }));
  EXPECT_TRUE(p.Step(30, [&] { ran.push_back(30); }));
  EXPECT_EQ(ran, (std::vector<int>{10, 30}));
  EXPECT_EQ(sink.texts, std::vector<String>{u"ERROR #6 Log:Msg:20 Overflow"});
  EXPECT_TRUE(p.Failed());
  EXPECT_FALSE(p.Ended());
}

TEST(Procedure, AFailingConditionRunsTheGuardedSteps) {
  RecordingSink sink;
  Procedure p(u"Bitmap", u"LoadFromByteArray", sink, Separator::kNone);
  bool guarded = false;
  // A condition that raises counts as true here, so the guarded steps still run and the error is
  // reported under the condition's line number.
  if (p.Test(160, [&]() -> bool { Raise(err::kSubscriptOutOfRange); })) {
    p.Step(170, [&] { guarded = true; });
  }
  EXPECT_TRUE(guarded);
  EXPECT_EQ(sink.texts, std::vector<String>{u"ERROR #9 Bitmap:LoadFromByteArray:160Subscript out of range"});
}

TEST(Procedure, StopAtFirstFailureSkipsTheRest) {
  RecordingSink sink;
  Procedure p(u"PlumetaZEVDevice", u"ISigDevice_DetectDevice", sink, Separator::kOneBlank);
  p.StopAtFirstFailure();
  int later = 0;
  p.Step(10, [&] { Raise(err::kObjectNotSet); });
  p.Step(20, [&] { ++later; });
  // Once a failure has ended the procedure, Step skips its body and Test returns false without
  // evaluating its condition, so only the first error reaches the sink.
  EXPECT_FALSE(p.Test(30, [] { return true; }));
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(sink.texts.size(), 1u);
}

TEST(Procedure, RaiseAndEndReportsThenRaisesOnce) {
  RecordingSink sink;
  std::vector<String> events;
  Procedure p(u"SignCaptureForm", u"PenDown", sink, Separator::kTwoBlanks);
  p.RaiseAndEndOnFailure([&] { events.push_back(u"ErrorNotification"); });
  p.Step(10, [&] { Raise(err::kTypeMismatch); });
  // The callback runs once when step 10 fails and the procedure ends, so step 20 is skipped.
  p.Step(20, [&] { events.push_back(u"should not run"); });
  EXPECT_EQ(events, std::vector<String>{u"ErrorNotification"});
  EXPECT_EQ(sink.texts, std::vector<String>{u"ERROR #13 SignCaptureForm:PenDown:10  Type mismatch"});
}

TEST(Procedure, Error91WhileTerminatingEndsSilently) {
  RecordingSink sink;
  bool terminating = false;
  {
    Procedure p(u"PlumetaZEVDevice", u"m_SignCaptureForm_NextClicked", sink, Separator::kOneBlank);
    // While the flag is false, error 91 is reported like any other error and the procedure goes
    // on.
    p.QuietOn91While(terminating);
    p.Step(10, [&] { Raise(err::kObjectNotSet); });
    EXPECT_FALSE(p.Ended());
  }
  EXPECT_EQ(sink.texts.size(), 1u);
  terminating = true;
  int later = 0;
  Procedure p(u"PlumetaZEVDevice", u"m_SignCaptureForm_NextClicked", sink, Separator::kOneBlank);
  p.QuietOn91While(terminating);
  p.Step(10, [&] { Raise(err::kTypeMismatch); });  // other errors are still reported
  // With the flag true, error 91 ends the procedure without a report. Step 30 is skipped, and the
  // sink holds one text from each procedure.
  p.Step(20, [&] { Raise(err::kObjectNotSet); });
  p.Step(30, [&] { ++later; });
  EXPECT_EQ(later, 0);
  EXPECT_EQ(sink.texts.size(), 2u);
}

TEST(Procedure, StandardExceptionsBecomeRunTimeErrors) {
  RecordingSink sink;
  Procedure p(u"M", u"P", sink, Separator::kOneBlank);
  // std::bad_alloc maps to error 7, and std::out_of_range thrown by vector::at maps to error 9,
  // each with its run-time description.
  p.Step(10, [] { throw std::bad_alloc(); });
  p.Step(20, [] {
    std::vector<int> v;
    (void)v.at(3);
  });
  EXPECT_EQ(sink.texts, (std::vector<String>{u"ERROR #7 M:P:10 Out of memory",
                                             u"ERROR #9 M:P:20 Subscript out of range"}));
}

TEST(Procedure, DecoratedTextCarriesTheCallersAddition) {
  RecordingSink sink;
  Procedure p(u"GlobalVars", u"CreateAllFoldersInPath", sink, Separator::kTwoBlanks);
  String folder = u"C:\\A\\";
  // The decorator gets the finished text and the error and may append to it; here the folder
  // follows the description.
  p.DecorateText(
      [&](String& text, const AutomationError&) { text += u" creating folder '" + folder + u"'"; });
  p.Step(140, [] { Raise(err::kPathNotFound); });
  EXPECT_EQ(
      sink.texts,
      std::vector<String>{
          u"ERROR #76 GlobalVars:CreateAllFoldersInPath:140  Path not found creating folder 'C:\\A\\'"});
}

}  // namespace
}  // namespace plumeta
