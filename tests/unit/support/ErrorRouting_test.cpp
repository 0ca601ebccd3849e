/*
 * Checks where the error handler sends the report of a failing step. Each module and procedure
 * pair leads to either a warning box or a plain box, and the report text is compared character for
 * character. A second test reads the log file through the shared fixture. It shows that only
 * reports shown as warning boxes are also written to the log.
 */
#include <gtest/gtest.h>

#include "SupportFixture.h"
#include "support/ErrorSinks.h"

namespace plumeta {
namespace {

using Box = fakes::RecordingMessageBoxes::Box;

class ErrorRouting : public SupportFixture {};

// One failing statement per routed procedure: where the report goes and its text.
TEST_F(ErrorRouting, EachProcedureReportsWhereItsModuleSendsIt) {
  // Each row pairs a procedure with the box kind and the exact text expected. The spacing after
  // the line number differs from procedure to procedure, so each text is written out in full
  // rather than built from a pattern.
  struct Case {
    const ModuleRoutes& module;
    StringView procedure;
    Box::Kind box;
    const char16_t* text;
  };
  const Case cases[] = {
      {modules::kRegistryFuncs, u"RegKeyGetString", Box::kWarning,
       u"ERROR #6 RegistryFuncs:RegKeyGetString:20  Overflow"},
      {modules::kGlobalVars, u"Max", Box::kWarning, u"ERROR #6 GlobalVars:Max:20 Overflow"},
      {modules::kGlobalVars, u"FileExists", Box::kWarning, u"ERROR #6 GlobalVars:FileExists:20  Overflow"},
      {modules::kGlobalVars, u"UBoundEx", Box::kPlain, u"ERROR #6 GlobalVars:UBoundEx:20 Overflow"},
      {modules::kGlobalVars, u"MakeMultipleOf", Box::kPlain,
       u"ERROR #6 GlobalVars:MakeMultipleOf:20Overflow"},
      {modules::kBitmap, u"AddFrame", Box::kPlain, u"ERROR #6 Bitmap:AddFrame:20Overflow"},
      {modules::kLcdButton, u"Show", Box::kPlain, u"ERROR #6 LcdButton:Show:20 Overflow"},
      {modules::kSignCaptureForm, u"Form_Load", Box::kWarning,
       u"ERROR #6 SignCaptureForm:Form_Load:20 Overflow"},
      {modules::kSignCaptureForm, u"PenDown", Box::kWarning,
       u"ERROR #6 SignCaptureForm:PenDown:20  Overflow"},
      {modules::kSignCaptureForm, u"ShowButtons", Box::kPlain,
       u"ERROR #6 SignCaptureForm:ShowButtons:20 Overflow"},
      {modules::kSignCaptureForm, u"LCDRefresh", Box::kPlain,
       u"ERROR #6 SignCaptureForm:LCDRefresh:20Overflow"},
      {modules::kPlumetaZEVDevice, u"ISigDevice_Hide", Box::kWarning,
       u"ERROR #6 PlumetaZEVDevice:ISigDevice_Hide:20 Overflow"},
      {modules::kPlumetaZEVDevice, u"m_SignCaptureForm_RetriggerNewData", Box::kPlain,
       u"ERROR #6 PlumetaZEVDevice:m_SignCaptureForm_RetriggerNewData:20Overflow"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so the size check sees only this case's box; without it the second row
    // would already find two.
    fake.boxes.boxes.clear();
    Procedure p = Begin(globals, c.module, c.procedure);
    p.Step(20, [] { Raise(err::kOverflow); });
    // ASSERT ends the test before boxes[0] is read when no box was shown, and the streamed text
    // names the failing row.
    ASSERT_EQ(fake.boxes.boxes.size(), 1u) << ToUtf8(c.text);
    EXPECT_EQ(fake.boxes.boxes[0].kind, c.box) << ToUtf8(c.text);
    EXPECT_EQ(fake.boxes.boxes[0].text, c.text);
  }
}

TEST_F(ErrorRouting, ErrBoxReportsAreLoggedAndPlainOnesAreNot) {
  // Form_Load is routed to a warning box and ClearLCD to a plain one, and both raise error 91.
  Begin(globals, modules::kSignCaptureForm, u"Form_Load").Step(30, [] { Raise(err::kObjectNotSet); });
  Begin(globals, modules::kSignCaptureForm, u"ClearLCD").Step(40, [] { Raise(err::kObjectNotSet); });
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);  // header and the one ErrBox line
  // Searched rather than compared, because the line begins with the padded source column and the
  // time stamps.
  EXPECT_NE(lines[1].find("ERROR #91 SignCaptureForm:Form_Load:30 Object variable"), std::string::npos);
}

}  // namespace
}  // namespace plumeta
