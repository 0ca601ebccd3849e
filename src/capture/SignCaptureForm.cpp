/*
 * Implements the signature capture window on top of a toolkit Form and the pad's hosted control.
 * Load creates the pad control, then the form with this object as its event sink, then connects
 * the pen callbacks and runs Form_Load. The form's events come back through the On* methods, which
 * hold the window alive and pass each event to its Form_*, cmd*_Click or *_Timer handler.
 * GetLocation records the design client size and control rectangles once, and every Form_Resize
 * scales the controls from that record. Placement is read from and written to the user's registry,
 * so a later Load restores the last window.
 */
#include "capture/SignCaptureForm.h"

#include <cmath>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "capture/LcdButton.h"
#include "capture/RequiredObject.h"
#include "platform/FingerprintReader.h"
#include "support/Bitmap.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"
#include "support/Log.h"
#include "support/RegistryFuncs.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

// --- FormControl

bool FormControl::Enabled() const { return CBool(owner_.Loaded().GetProperty(name_, u"Enabled")); }

void FormControl::SetEnabled(bool enabled) { owner_.Loaded().SetProperty(name_, u"Enabled", enabled); }

bool FormControl::Visible() const { return CBool(owner_.Loaded().GetProperty(name_, u"Visible")); }

void FormControl::SetVisible(bool visible) { owner_.Loaded().SetProperty(name_, u"Visible", visible); }

// --- The window as a whole

SignCaptureForm::SignCaptureForm(GlobalVars& globals) : globals_(globals) {}

// The pad control keeps its pen callbacks: they hold the window only weakly
// and reach nothing once it is gone (a callback may be running right now).
SignCaptureForm::~SignCaptureForm() { Detach(); }

void SignCaptureForm::Load() {
  if (IsLoaded()) return;
  // A handler reached during loading may drop the owner's last reference; this holds the window to
  // the end of the call.
  const auto keep = weak_from_this().lock();
  closed_by_user_ = false;
  pen_events_on_ = false;
  // Releases the previous, already unloaded form before the new pad control and form are made.
  form_.reset();
  // A created object that is not a PadControl leaves a null pointer and raises the same error as a
  // failed creation.
  m_Scrivex1 = std::dynamic_pointer_cast<PadControl>(globals_.platform.objects.CreateObject(kPadHostedClass));
  if (!m_Scrivex1) Raise(err::kCannotCreateObject);
  form_ = globals_.platform.forms.CreateForm(SignCaptureFormDesign(m_Scrivex1), *this);
  ConnectPenEvents();
  Form_Load();
}

// The form's Unload calls back into OnQueryUnload and OnUnload on this object, so the window is
// held alive across it.
void SignCaptureForm::Unload() {
  if (!IsLoaded()) return;
  const auto keep = weak_from_this().lock();
  form_->Unload();
}

// After an unload form_ still exists but reports not loaded, so both checks are needed.
bool SignCaptureForm::IsLoaded() const { return form_ && form_->IsLoaded(); }

void SignCaptureForm::Show() { Loaded().Show(); }

void SignCaptureForm::Hide() { Loaded().Hide(); }

void SignCaptureForm::Refresh() { Loaded().Refresh(); }

std::int32_t SignCaptureForm::hWnd() { return Loaded().Handle(); }

bool SignCaptureForm::HasActiveControl() { return Loaded().HasActiveControl(); }

void SignCaptureForm::BringWindowToTop() { Loaded().BringToTop(); }

// A window closed by the user through the control menu is loaded again on its next use. For
// example, the close box sets closed_by_user_ in OnUnload, and a later Show comes through here and
// calls Load. Any other unloaded window raises error 91.
Form& SignCaptureForm::Loaded() {
  if (!IsLoaded() && closed_by_user_) Load();
  if (!IsLoaded()) Raise(err::kObjectNotSet);
  return *form_;
}

// The handler is held weakly; with none attached, the event is dropped.
void SignCaptureForm::RaiseEvent(void (SignCaptureFormEvents::*event)()) {
  const auto keep = weak_from_this().lock();
  if (const auto handler = events_.lock()) ((*handler).*event)();
}

// Unlike Loaded, this never reloads or raises: timer settings on an unloaded window are ignored.
void SignCaptureForm::SetTimerProperty(StringView timer, StringView property, const Variant& value) {
  if (IsLoaded()) form_->SetProperty(timer, property, value);
}

// The callbacks capture only a weak pointer and act only while pen_events_on_ is set. Once Detach
// clears it, pen events on the pad reach nothing, even though the callbacks stay installed.
void SignCaptureForm::ConnectPenEvents() {
  if (!m_Scrivex1) return;
  pen_events_on_ = true;
  const std::weak_ptr<SignCaptureForm> self = weak_from_this();
  m_Scrivex1->PenDown = [self] {
    if (const auto window = self.lock(); window && window->pen_events_on_) window->PenDown();
  };
  m_Scrivex1->PenUp = [self] {
    if (const auto window = self.lock(); window && window->pen_events_on_) window->Scrivex1_PenUp();
  };
}

// Only entries holding one of this window's four buttons are emptied; entries of other buttons
// stay in the table.
void SignCaptureForm::Detach() {
  pen_events_on_ = false;
  for (auto& entry : globals_.g_LcdButtons) {
    if (entry && (entry == m_BtnClear || entry == m_BtnOk || entry == m_BtnPrev || entry == m_BtnNext)) {
      entry.reset();
    }
  }
}

// --- FormEvents

void SignCaptureForm::OnActivate() {
  const auto keep = weak_from_this().lock();
  Form_Activate();
}

void SignCaptureForm::OnResize() {
  const auto keep = weak_from_this().lock();
  Form_Resize();
}

// The mode is kept for OnUnload. Cancel is forced back to 0 after the handler, so a query never
// keeps the window.
void SignCaptureForm::OnQueryUnload(std::int16_t& cancel, std::int16_t unload_mode) {
  const auto keep = weak_from_this().lock();
  unload_mode_ = unload_mode;
  Form_QueryUnload(cancel, unload_mode);
  cancel = 0;
}

// closed_by_user_ is set only for a control-menu close; that is what lets Loaded reopen the window
// later.
void SignCaptureForm::OnUnload(std::int16_t& cancel) {
  const auto keep = weak_from_this().lock();
  Form_Unload(cancel);
  cancel = 0;
  Detach();
  closed_by_user_ = unload_mode_ == kUnloadFormControlMenu;
}

// The name is compared with each command control's name in turn; a name that matches none is
// ignored.
void SignCaptureForm::OnClick(StringView control) {
  const auto keep = weak_from_this().lock();
  if (control == m_CmdClear.Name()) {
    cmdClear_Click();
  } else if (control == m_CmdClose.Name()) {
    cmdClose_Click();
  } else if (control == m_CmdPrev.Name()) {
    cmdPrev_Click();
  } else if (control == m_CmdNext.Name()) {
    cmdNext_Click();
  } else if (control == m_CmdAccept.Name()) {
    cmdAccept_Click();
  } else if (control == m_CmdFingerprint.Name()) {
    m_CmdFingerprint_Click();
  }
}

// Ticks from any timer other than these two are ignored.
void SignCaptureForm::OnTimer(StringView timer) {
  const auto keep = weak_from_this().lock();
  if (timer == kActivelySigningTimer) {
    ActivelySigningTimer_Timer();
  } else if (timer == kPenUpTimer) {
    PenUpTimer_Timer();
  }
}

// --- Loading, placement, scaling and unloading

namespace {

// The smallest outer size the window keeps.
constexpr double kMinOuterHeight = 1700;
// Both minimums are outer sizes in twips, the unit of every Form size.
constexpr double kMinOuterWidth = 2200;
// The smallest font a scaled button gets.
constexpr float kMinFontSize = 5;

// The placement values under HKEY_CURRENT_USER.
constexpr StringView kCapWinTop = u"CapWinTop";
constexpr StringView kCapWinLeft = u"CapWinLeft";
constexpr StringView kCapWinWidth = u"CapWinWidth";
constexpr StringView kCapWinHeight = u"CapWinHeight";

constexpr StringView kFingerprintDriverHint = u".  Check Tavex Dactyq fingerprint driver is installed.";

// Returns a placement value of the user's registry as a Single: the text's
// leading number, 0 when there is none. A number beyond the Single range
// (the text is the user's to write) overflows (error 6) instead of going on
// as an infinity.
float PlacementValue(GlobalVars& globals, StringView name) {
  const String text =
      RegKeyGetString(globals, kHkeyCurrentUser, String(globals.edition.settings_key), String(name));
  // Text without a leading number gives 0, and Form_Load treats a 0 as a missing placement.
  const double value = Val(text);
  if (!std::isfinite(value)) Raise(err::kOverflow);
  // The double is narrowed to a Single, the type the placement is kept in.
  return CSng(value);
}

// Divides as the run-time does: by 0 is error 11, and 0 by 0 error 6.
double Quotient(double dividend, double divisor) {
  if (divisor == 0) Raise(dividend == 0 ? err::kOverflow : err::kDivisionByZero);
  return dividend / divisor;
}

// Returns the whole part, rounded towards minus infinity.
double Int(double value) { return std::floor(value); }

}  // namespace

// Steps run in this order. GetLocation records the design client size before the placement below
// changes the size. The size changes then run Form_Resize, which only does its work once that
// record exists.
void SignCaptureForm::Form_Load() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Form_Load");
  bool creating_reader = false;
  // The driver hint is added only for a creation failure raised while step 90 runs; the same error
  // elsewhere keeps its plain text.
  p.DecorateText([&creating_reader](String& text, const AutomationError& error) {
    if (creating_reader && error.Number() == err::kCannotCreateObject) text += kFingerprintDriverHint;
  });

  // A window loads with its activity timer off and the flag false.
  m_ActivelySigningTimerExpired = false;
  p.Step(65, [&] { m_FingerprintBmp = std::make_shared<Bitmap>(globals_); });
  p.Step(70, [&] { m_FingerprintReader = nullptr; });
  if (p.Test(80, [&] { return globals_.g_FingerprintEnabled; })) {
    p.Step(90, [&] {
      creating_reader = true;
      m_FingerprintReader = globals_.platform.objects.CreateObject(kFingerprintReaderProgId);
    });
    creating_reader = false;
  }
  p.Step(110, [&] { GetLocation(); });
  p.Step(120, [&] { m_XLineLoaded = false; });

  String title;
  p.Step(140, [&] { title = globals_.edition.Version(); });
  p.Step(150, [&] { title += u" Scrivex V"; });
  p.Step(170, [&] { title += Required(m_Scrivex1).PadVersionText(); });
  p.Step(190, [&] {
    Form& form = Loaded();
    // The version text is appended to whatever caption the window already shows.
    form.SetCaption(form.Caption() + title);
  });
  p.Step(200, [&] { globals_.g_AppTitle = u"Plumeta" + title; });
  p.Step(210, [&] { LogMsg(globals_, modules::kSignCaptureForm, u">Form_Load " + globals_.g_AppTitle); });

  float top = 0, left = 0, width = 0, height = 0;
  p.Step(220, [&] { top = PlacementValue(globals_, kCapWinTop); });
  p.Step(230, [&] { left = PlacementValue(globals_, kCapWinLeft); });
  p.Step(240, [&] { width = PlacementValue(globals_, kCapWinWidth); });
  p.Step(250, [&] { height = PlacementValue(globals_, kCapWinHeight); });
  // Any zero value, including a missing entry, centres the window at its current size. Example:
  // screen width 19200, outer width 4800, so left becomes 7200.
  if (p.Test(260, [&] { return top == 0 || left == 0 || width == 0 || height == 0; })) {
    p.Step(270, [&] {
      Form& form = Loaded();
      form.SetTop((globals_.platform.forms.ScreenHeight() - form.Height()) / 2);
    });
    p.Step(280, [&] {
      Form& form = Loaded();
      form.SetLeft((globals_.platform.forms.ScreenWidth() - form.Width()) / 2);
    });
  } else {
    FormToolkit& screen = globals_.platform.forms;
    p.Step(300, [&] {
      if (left < 0) left = 0;
    });
    // The saved width is the client width. Example: screen 19200, width 4000, saved left 17000, so
    // left becomes 15200.
    if (p.Test(330, [&] { return left > screen.ScreenWidth() - width; })) {
      p.Step(340, [&] { left = CSng(screen.ScreenWidth() - width); });
    }
    p.Step(360, [&] {
      if (top < 0) top = 0;
    });
    // Same rule vertically: a negative top becomes 0, and a top too low for the saved client
    // height is raised.
    if (p.Test(390, [&] { return top > screen.ScreenHeight() - height; })) {
      p.Step(400, [&] { top = CSng(screen.ScreenHeight() - height); });
    }
    p.Step(420, [&] { Loaded().SetLeft(left); });
    p.Step(430, [&] { Loaded().SetTop(top); });
    // The client area takes the saved size; the size changes run Form_Resize.
    p.Step(440, [&] {
      Form& form = Loaded();
      // The outer width becomes the current outer width plus the difference in client width.
      // Example: outer 5000, client 4880, saved 6000, so outer becomes 6120 and the client becomes
      // 6000.
      form.SetWidth(form.Width() + width - form.ScaleWidth());
    });
    p.Step(450, [&] {
      Form& form = Loaded();
      form.SetHeight(form.Height() + height - form.ScaleHeight());
    });
  }
  // Saving right away stores the clamped or centred placement rather than the raw registry text.
  p.Step(470, [&] { SavePosAndSizeInRegistry(); });

  p.Step(480, [&] { Required(m_Scrivex1).PutUnnamed(pad::kUnnamed25, true); });
  p.Step(490, [&] { Required(m_Scrivex1).PutUnnamed(pad::kUnnamed21, globals_.g_TimeStamp); });
  p.Step(500, [&] { Required(m_Scrivex1).SetImageTimeStamp(globals_.g_TimeStamp); });
  // The four buttons are only constructed here; none is initialised or shown.
  p.Step(510, [&] { m_BtnClear = std::make_shared<LcdButton>(globals_); });
  p.Step(520, [&] { m_BtnOk = std::make_shared<LcdButton>(globals_); });
  p.Step(530, [&] { m_BtnPrev = std::make_shared<LcdButton>(globals_); });
  p.Step(540, [&] { m_BtnNext = std::make_shared<LcdButton>(globals_); });
  p.Step(545, [&] { SetTabletModel2(); });
  p.Step(550, [&] { LogMsg(globals_, modules::kSignCaptureForm, u"  <Form_Load"); });
}

// Setting the height or width below raises OnResize before the setter returns, so this method can
// run nested inside itself. resize_depth_ counts the depth, and Nesting lowers it on every exit,
// including the early return and a raised error. The method does nothing before GetLocation has
// run or while the window is minimised or maximised.
void SignCaptureForm::Form_Resize() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Form_Resize");
  ++resize_depth_;
  struct Nesting {
    int& depth;
    ~Nesting() { --depth; }
  } nesting{resize_depth_};

  if (p.Test(10, [&] {
        return m_OrigScaleWidth == 0 || m_OrigScaleHeight == 0 || Loaded().State() != WindowState::kNormal;
      })) {
    return;
  }

  // The limits are worked out once, the screen's last, so that a screen
  // smaller than the minimum size gets the screen's size and a nested run
  // finds nothing left to change. A screen that reports no size sets no limit.
  FormToolkit& screen = globals_.platform.forms;
  double height = 0, width = 0;
  std::int32_t height_statement = 0, width_statement = 0;
  // The assignments inside the tests capture the current size. Example: outer height 1500 becomes
  // 1700 with statement 30; if the screen is then only 1600 tall, height becomes 1600 with
  // statement 120.
  if (p.Test(20, [&] { return (height = Loaded().Height()) < kMinOuterHeight; })) {
    p.Step(30, [&] { height = kMinOuterHeight, height_statement = 30; });
  }
  if (p.Test(50, [&] { return (width = Loaded().Width()) < kMinOuterWidth; })) {
    p.Step(60, [&] { width = kMinOuterWidth, width_statement = 60; });
  }
  if (p.Test(80, [&] { return screen.ScreenWidth() > 0 && width > screen.ScreenWidth(); })) {
    p.Step(90, [&] { width = screen.ScreenWidth(), width_statement = 90; });
  }
  if (p.Test(110, [&] { return screen.ScreenHeight() > 0 && height > screen.ScreenHeight(); })) {
    p.Step(120, [&] { height = screen.ScreenHeight(), height_statement = 120; });
  }
  // The resize is applied under the number of the last limit that changed it, so an error reports
  // that statement. Past kMaxResizeNesting, sizes are left alone but controls are still scaled.
  if (resize_depth_ <= kMaxResizeNesting) {
    if (height_statement != 0) {
      p.Step(height_statement, [&] {
        Form& form = Loaded();
        // Setting only on a difference means a nested run that finds the size already right does
        // not trigger another resize.
        if (form.Height() != height) form.SetHeight(height);
      });
    }
    if (width_statement != 0) {
      p.Step(width_statement, [&] {
        Form& form = Loaded();
        if (form.Width() != width) form.SetWidth(width);
      });
    }
  }
  p.Step(140, [&] { ResizeControls(); });
}

// Records the client size, then the rectangle and font size of each button, pad and image control,
// in the order Controls returns them. Index starts at -1, so the first recorded control gets entry
// 0.
void SignCaptureForm::GetLocation() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"GetLocation");
  p.Step(30, [&] { m_OrigScaleHeight = CSng(Loaded().ScaleHeight()); });
  p.Step(40, [&] { m_OrigScaleWidth = CSng(Loaded().ScaleWidth()); });
  std::int32_t index = 0;
  p.Step(50, [&] { index = -1; });
  std::vector<Form::ControlInfo> controls;
  p.Step(70, [&] { controls = Loaded().Controls(); });
  for (const Form::ControlInfo& control : controls) {
    String type;
    p.Step(80, [&] { type = control.type_name; });
    if (!p.Test(90, [&] { return type == u"CommandButton" || type == u"Scrivex" || type == u"Image"; }))
      continue;
    p.Step(100, [&] { ++index; });
    p.Step(120, [&] {
      if (index < 0) Raise(err::kSubscriptOutOfRange);
      // Resizing to index+1 also shrinks a table left by an earlier load, so each run rebuilds it
      // from entry 0.
      m_CtrlSizes.resize(static_cast<std::size_t>(index) + 1);
      m_CtrlSizes[static_cast<std::size_t>(index)] = CtrlSizes{};
      m_CtrlSizes[static_cast<std::size_t>(index)].Control = control.name;
    });
    // The entry filled below; a failed step above leaves the last one there is.
    auto entry = [&]() -> CtrlSizes& {
      if (index < 0 || static_cast<std::size_t>(index) >= m_CtrlSizes.size())
        Raise(err::kSubscriptOutOfRange);
      return m_CtrlSizes[static_cast<std::size_t>(index)];
    };
    p.Step(150, [&] { entry().Name = control.name; });
    p.Step(170, [&] { entry().Left = CInt(Loaded().GetProperty(control.name, u"Left")); });
    p.Step(180, [&] { entry().Top = CInt(Loaded().GetProperty(control.name, u"Top")); });
    p.Step(190, [&] { entry().Width = CInt(Loaded().GetProperty(control.name, u"Width")); });
    p.Step(200, [&] { entry().Height = CInt(Loaded().GetProperty(control.name, u"Height")); });
    if (p.Test(203, [&] { return type == u"CommandButton"; })) {
      p.Step(205, [&] { entry().FontSize = CSng(Loaded().GetProperty(control.name, u"FontSize")); });
    } else {
      p.Step(207, [&] { entry().FontSize = 0; });
    }
  }
}

void SignCaptureForm::ResizeControls() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ResizeControls");
  // Ratios are current over recorded client size. Example: recorded width 4000, now 6000, gives a
  // ratio of 1.5. Form_Resize's guard keeps the divisors non-zero here.
  p.Step(30, [&] { m_HeightRatio = Quotient(Loaded().ScaleHeight(), m_OrigScaleHeight); });
  p.Step(40, [&] { m_WidthRatio = Quotient(Loaded().ScaleWidth(), m_OrigScaleWidth); });
  const std::int32_t last = UBoundEx(m_CtrlSizes);
  for (std::int32_t i = 0; i <= last && static_cast<std::size_t>(i) < m_CtrlSizes.size(); ++i) {
    CtrlSizes entry;
    p.Step(55, [&] { entry = m_CtrlSizes[static_cast<std::size_t>(i)]; });
    String control;
    p.Step(60, [&] { control = entry.Control; });
    // Int(x + 0.5) rounds halves up. Example: left 101 at ratio 1.5 gives 151.5, plus 0.5 gives
    // 152.
    p.Step(90, [&] { Loaded().SetProperty(control, u"Left", Int(entry.Left * m_WidthRatio + 0.5)); });
    p.Step(100, [&] { Loaded().SetProperty(control, u"Width", Int(entry.Width * m_WidthRatio + 0.5)); });
    p.Step(110, [&] { Loaded().SetProperty(control, u"Height", Int(entry.Height * m_HeightRatio + 0.5)); });
    p.Step(120, [&] { Loaded().SetProperty(control, u"Top", Int(entry.Top * m_HeightRatio + 0.5)); });
    if (p.Test(130, [&] { return entry.TName(Loaded()) == u"CommandButton"; })) {
      p.Step(140, [&] { Loaded().SetProperty(control, u"FontSize", ScaleFontSize(entry.FontSize)); });
    }
  }
}

float SignCaptureForm::ScaleFontSize(float origFontSize) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ScaleFontSize");
  float ratio = 0;
  float size = 0;
  // The smaller ratio is used so the text fits in both directions. Example: ratios 0.5 and 0.8
  // with font 8 give 4, which the minimum raises to 5.
  p.Step(20, [&] { ratio = MinD(m_HeightRatio, m_WidthRatio); });
  p.Step(30, [&] { size = CSng(static_cast<double>(ratio) * static_cast<double>(origFontSize)); });
  if (p.Test(40, [&] { return size < kMinFontSize; })) {
    p.Step(50, [&] { size = kMinFontSize; });
  }
  return size;
}

// Top and left are outer positions, but width and height are client sizes. Form_Load restores them
// the same way, through the ScaleWidth and ScaleHeight adjustment.
void SignCaptureForm::SavePosAndSizeInRegistry() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"SavePosAndSizeInRegistry");
  const String key(globals_.edition.settings_key);
  auto save = [&](StringView name, double twips) {
    RegKeySetString(globals_, kHkeyCurrentUser, key, String(name), SingleText(CSng(twips)));
  };
  p.Step(20, [&] { save(kCapWinTop, Loaded().Top()); });
  p.Step(30, [&] { save(kCapWinLeft, Loaded().Left()); });
  p.Step(40, [&] { save(kCapWinWidth, Loaded().ScaleWidth()); });
  p.Step(50, [&] { save(kCapWinHeight, Loaded().ScaleHeight()); });
}

// The flags keep the window's place and size; only its z-order changes.
void SignCaptureForm::SetTopmost(bool bTopmost) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"SetTopmost");
  if (p.Test(10, [&] { return bTopmost; })) {
    p.Step(20, [&] { Loaded().SetTopmost(true, kSwpNoMove | kSwpNoSize); });
  } else {
    p.Step(40, [&] { Loaded().SetTopmost(false, kSwpNoMove | kSwpNoSize); });
  }
}

void SignCaptureForm::Form_QueryUnload(std::int16_t&, std::int16_t UnloadMode) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Form_QueryUnload");
  // With the pad in tablet state 1, an LCD present and the pad connected, ink mode is set and the
  // LCD cleared before the window goes.
  if (p.Test(10, [&] { return m_Scrivex1 && m_Scrivex1->TabletState() == 1 && globals_.g_HasLcd; })) {
    if (p.Test(20, [&] { return Required(m_Scrivex1).IsPadConnected(); })) {
      p.Step(30, [&] { Required(m_Scrivex1).SetLcdInkMode(1); });
      p.Step(60, [&] { ClearLCD(); });
    }
  }
  // Only a close from the control menu raises UserClosingDisplay. The cancel argument is unused,
  // and OnQueryUnload resets it to 0 anyway.
  if (p.Test(100, [&] { return UnloadMode != kUnloadFormControlMenu; })) return;
  p.Step(120, [&] { RaiseEvent(&SignCaptureFormEvents::UserClosingDisplay); });
}

void SignCaptureForm::Form_Unload(std::int16_t&) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Form_Unload");
  // The placement is saved on every unload, so the next Load reopens the window where it was.
  p.Step(10, [&] { SavePosAndSizeInRegistry(); });
  p.Step(15, [&] { m_FingerprintReader = nullptr; });
}

}  // namespace plumeta
