/*
 * Each module's error routing is defined here as a constant table. A module's rule applies to
 * every procedure label that is not listed among its exceptions, and For looks the label up. The
 * four shared Route values cover every sink and separator pair the tables use. Modules without
 * exceptions pass an empty span.
 */
#include "automation/ErrorRoutes.h"

namespace plumeta {

namespace {
constexpr Route kErrBoxOne{SinkKind::kErrBox, Separator::kOneBlank};
constexpr Route kErrBoxTwo{SinkKind::kErrBox, Separator::kTwoBlanks};
constexpr Route kPlainNone{SinkKind::kPlainBox, Separator::kNone};
constexpr Route kPlainOne{SinkKind::kPlainBox, Separator::kOneBlank};
}  // namespace

// This is a linear search in list order, so the first matching entry wins and a later duplicate of
// a label is never used. For example, kGlobalVars.For(u"MakeMultipleOf") gives kPlainNone, while a
// label missing from the list gives the rule kErrBoxOne.
Route ModuleRoutes::For(StringView procedure) const {
  for (const ProcedureRoute& e : exceptions) {
    if (e.procedure == procedure) return e.route;
  }
  return rule;
}

namespace modules {

// With an empty exception list, every procedure of this module reports through ErrBox with two
// blanks.
const ModuleRoutes kRegistryFuncs{u"RegistryFuncs", kErrBoxTwo, {}};

const ModuleRoutes kBase64Funcs{u"Base64Funcs", kErrBoxOne, {}};

// The arrays sit at namespace scope with static storage, so the spans held by the module constants
// stay valid for the whole run.
constexpr ProcedureRoute kGlobalVarsExceptions[] = {
    {u"CreateAllFoldersInPath", kErrBoxTwo},
    {u"FileExists", kErrBoxTwo},
    {u"FolderExists", kErrBoxTwo},
    {u"ErrBox", kPlainOne},
    {u"TextWidthOnLCD", kPlainOne},
    {u"TextHeightOnLCD", kPlainOne},
    {u"UBoundEx", kPlainOne},
    {u"MakeMultipleOf", kPlainNone},
};
const ModuleRoutes kGlobalVars{u"GlobalVars", kErrBoxOne, kGlobalVarsExceptions};

const ModuleRoutes kLog{u"Log", kPlainOne, {}};

const ModuleRoutes kPicUtil{u"PicUtil", kPlainOne, {}};

const ModuleRoutes kBitmap{u"Bitmap", kPlainNone, {}};

const ModuleRoutes kLcdButton{u"LcdButton", kPlainOne, {}};

constexpr ProcedureRoute kSignCaptureFormExceptions[] = {
    {u"PenDown", kErrBoxTwo},
    {u"SetTopmost", kErrBoxTwo},
    {u"ResizeControls", kErrBoxTwo},
    {u"GetLocation", kErrBoxTwo},
    {u"AnnotationFontHeight", kErrBoxTwo},
    {u"Form_Activate", kPlainOne},
    {u"m_CmdFingerprint_Click", kPlainOne},
    {u"Annotation", kPlainOne},
    {u"LCDButtonShow", kPlainOne},
    {u"LCDButtonHide", kPlainOne},
    {u"DisplayTextOnLCD", kPlainOne},
    {u"SplitTextIntoLinesOnLcd", kPlainOne},
    {u"AddAnnotationLine", kPlainOne},
    {u"ShowButtons", kPlainOne},
    {u"ShowAnnotationPageZero", kPlainOne},
    {u"ShowAnnotation", kPlainOne},
    {u"ClearLCD", kPlainOne},
    {u"ClearSigLocal", kPlainOne},
    {u"DisableSigning", kPlainOne},
    {u"FingerprintClear", kPlainOne},
    {u"FingerprintCapture", kPlainOne},
    {u"FingerprintWriteImg", kPlainOne},
    {u"FingerprintGetRawSigImage", kPlainOne},
    {u"FingerprintSaveSigData", kPlainOne},
    {u"ActivelySigningTimer_Timer", kPlainNone},
    {u"LCDWriteString", kPlainNone},
    {u"LCDRefresh", kPlainNone},
    {u"SetTabletModel2", kPlainNone},
};
// Here the two-blank ErrBox routes are the exceptions, while the rule uses one blank.
const ModuleRoutes kSignCaptureForm{u"SignCaptureForm", kErrBoxOne, kSignCaptureFormExceptions};

constexpr ProcedureRoute kPlumetaZEVDeviceExceptions[] = {
    {u"GetSigFingerprintData", kPlainOne},
    {u"m_SignCaptureForm_NewDataNotification", kPlainOne},
    {u"m_SignCaptureForm_ErrorNotification", kPlainOne},
    {u"m_SignCaptureForm_RetriggerNewData", kPlainNone},
};
const ModuleRoutes kPlumetaZEVDevice{u"PlumetaZEVDevice", kErrBoxOne, kPlumetaZEVDeviceExceptions};

}  // namespace modules

}  // namespace plumeta
