#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/ByteArray.h"
#include "automation/Text.h"
#include "automation/Variant.h"
#include "capture/CtrlSizes.h"
#include "capture/FormToolkit.h"
#include "capture/SignCaptureFormEvents.h"
#include "platform/PadControl.h"

namespace plumeta {

struct GlobalVars;
class Bitmap;
class LcdButton;
class Procedure;
class SignCaptureForm;

// A control of the capture window as the device class reaches it
// (`m_SignCaptureForm->m_CmdNext.SetEnabled(...)`). Raises error 91 while the
// window is not loaded.
class FormControl {
 public:
  FormControl(SignCaptureForm& owner, StringView name) : owner_(owner), name_(name) {}
  FormControl(const FormControl&) = delete;
  FormControl& operator=(const FormControl&) = delete;

  StringView Name() const { return name_; }
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);

 private:
  SignCaptureForm& owner_;
  StringView name_;
};

// The capture window: it hosts the pad control `Scrivex1`, lets the signer
// clear, accept and move between signatures, draws annotation pages, touch
// buttons and the sign line on the pad's LCD, captures fingerprints and tells
// the device class what happened through its nine events (it never calls the
// device class). The window's logic lives here and its window's rules in its
// FormModel (made by the platform's FormToolkit); the surface only shows it.
//
// The object lives as long as its owner holds it; every event, pen callback
// and timer tick holds it alive until it returns, so a handler may unload the
// window or drop the owner's reference while the window's code still runs.
// Members that need the loaded window raise error 91 (or report it) once it is
// unloaded; the timers of an unloaded window do not run, and starting or
// stopping them then does nothing.
class SignCaptureForm : public std::enable_shared_from_this<SignCaptureForm>, private FormEvents {
 public:
  explicit SignCaptureForm(GlobalVars& globals);
  ~SignCaptureForm() override;
  SignCaptureForm(const SignCaptureForm&) = delete;
  SignCaptureForm& operator=(const SignCaptureForm&) = delete;

  // --- The window as a whole (the toolkit's side).

  // Loads the window: makes it from its design (hidden), hosts the pad control
  // and runs Form_Load. Does nothing while it is loaded.
  void Load();
  // Unloads the window as the program does (Form_QueryUnload with reason 1,
  // then Form_Unload); does nothing when it is not loaded.
  void Unload();
  bool IsLoaded() const;
  // Shows the window (modeless) / hides it; a window the signer closed is loaded again first.
  void Show();
  void Hide();
  // Repaints the window now.
  void Refresh();
  // The window's handle as a number.
  std::int32_t hWnd();
  // Returns whether the window has a control that holds or last held the focus.
  bool HasActiveControl();
  // Brings the window in front of the program's others.
  void BringWindowToTop();
  // The window's pad control; null before the window is loaded or when it could not be created.
  std::shared_ptr<PadControl> Scrivex1() const { return m_Scrivex1; }
  // The window's form; null before the window is loaded.
  Form* form() const { return form_.get(); }
  // Connects the device class's handlers (nothing is raised while none is).
  void SetEvents(std::weak_ptr<SignCaptureFormEvents> events) { events_ = std::move(events); }

  // The buttons the device class enables and disables.
  FormControl m_CmdFingerprint{*this, u"m_CmdFingerprint"};
  FormControl m_CmdClose{*this, u"m_CmdClose"};
  FormControl m_CmdAccept{*this, u"m_CmdAccept"};
  FormControl m_CmdClear{*this, u"m_CmdClear"};
  FormControl m_CmdNext{*this, u"m_CmdNext"};
  FormControl m_CmdPrev{*this, u"m_CmdPrev"};

  // --- The window's members, in the order of its method table.

  // Sets the annotation font height in LCD pixels.
  void SetAnnotationFontHeight(std::int32_t& i_AnnotationFontHeight);
  // Returns whether the current page lets the signer sign.
  bool OnSigningPage() const;
  // The fingerprint's BMP bytes as text, two bytes to a character, low byte first.
  String FingerprintBmp();
  // Returns whether 300 ms have passed since the activity timer was last started.
  bool ActivelySigningTimerExpired() const { return m_ActivelySigningTimerExpired; }
  // The text height a single page may use / a text page has, in LCD pixels.
  std::int32_t LCDSinglePageContentHeight();
  std::int32_t LCDMultiPageContentHeight();

  // Button handlers.
  void cmdClear_Click();
  void cmdClose_Click();
  void cmdPrev_Click();
  void cmdNext_Click();
  void cmdAccept_Click();

  // Form event handlers.
  void Form_Activate();
  void Form_Load();
  void Form_Resize();
  void Form_Unload(std::int16_t& Cancel);
  void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode);
  void m_CmdFingerprint_Click();

  // Pen handlers.
  void PenDown();
  void PenUpTimer_Timer();
  void Scrivex1_PenUp();

  // Placement and scaling.
  void SetTopmost(bool bTopmost);
  void ResizeControls();
  void GetLocation();
  void SavePosAndSizeInRegistry();
  float ScaleFontSize(float origFontSize);

  // Returns whether a fingerprint is loaded.
  bool FingerprintIsLoaded() const;
  // The annotation font height in LCD pixels.
  std::int32_t AnnotationFontHeight();
  // Lays the annotation text out in lines and pages of the signing area; nothing is drawn.
  void SetAnnotation(const String& i_Text);
  // Opens the signing area for ink and shows the sign line when it is switched on.
  void ShowLCDXLine();
  // Shows / hides the LCD buttons of a mask (1 "CLR", 2 "OK ", 4 "<-", 8 "->").
  void LCDButtonShow(std::int16_t i_Mask);
  void LCDButtonHide(std::int16_t i_Mask);
  // Initialises the four LCD buttons and the signing area from the LCD size.
  void InitLcdBtnDims();
  // Forgets what the pad's memory held (after a reconnect).
  void ResetAfterDisconnect();
  // Writes lines of the annotation to the display.
  void DisplayTextOnLCD(std::int16_t& i_StartLine, std::int16_t& i_LineCount);
  // Appends the wrapped lines of a text.
  void SplitTextIntoLinesOnLcd(const String& i_Text, std::int32_t& i_MaxWidth);
  // Appends one line.
  void AddAnnotationLine(String& i_Text);
  // Shows the LCD buttons of the current page and opens or closes signing.
  void ShowButtons();
  // Goes to page 0 and shows it.
  void ShowAnnotationPageZero();
  // Writes the lines of the current page to the LCD.
  void ShowAnnotation();
  // Clears the whole LCD and forgets every shown LCD button.
  void ClearLCD();
  // Discards the ink and resets the pad's key state without telling the host to clear.
  void ClearSigLocal();
  // Limits ink and signing to one pixel.
  void DisableSigning();

  // Fingerprint.
  void FingerprintClear();
  bool FingerprintCapture();
  void FingerprintLoad(const ByteArray& i_FingerprintBmpArray);
  void FingerprintDisplay();
  // Writes the framed fingerprint as a BMP file; returns whether the file was written.
  bool FingerprintWriteImg(const String& i_Filename);
  String FingerprintGetShortKey();
  String FingerprintGetRawSigData();
  String FingerprintGetRawSigImage();
  bool FingerprintSaveSigData(const String& i_SigPath);

  void ActivelySigningTimer_Timer();

  // The logged LCD commands.
  void LCDWriteString(std::int16_t i_Dest, std::int16_t i_Mode, std::int32_t i_XPos, std::int32_t i_YPos,
                      std::int32_t i_XSize, std::int32_t i_YSize, const String& i_Text);
  void LCDRefresh(std::int16_t i_Mode, std::int32_t i_XPos, std::int32_t i_YPos, std::int32_t i_XSize,
                  std::int32_t i_YSize);

  // Second revision: applies the pad model's parameters from the pad control's INI file.
  void SetTabletModel2();

  // --- State (the window's fields).

  // Placement and scaling.
  std::vector<CtrlSizes> m_CtrlSizes;
  float m_OrigScaleHeight = 0;
  float m_OrigScaleWidth = 0;
  double m_HeightRatio = 0;
  double m_WidthRatio = 0;

  // Fingerprint.
  std::shared_ptr<Bitmap> m_FingerprintBmp;
  ObjectRef m_FingerprintReader;

  // The four LCD buttons and the signing area they leave.
  std::shared_ptr<LcdButton> m_BtnClear;
  std::shared_ptr<LcdButton> m_BtnOk;
  std::shared_ptr<LcdButton> m_BtnPrev;
  std::shared_ptr<LcdButton> m_BtnNext;
  std::int32_t m_SigAreaLeft = 0;
  std::int32_t m_SigAreaTop = 0;
  std::int32_t m_SigAreaWidth = 0;
  std::int32_t m_SigAreaHeight = 0;

  // The activity timer's flag.
  bool m_ActivelySigningTimerExpired = false;

  // The LCD buttons whose pen-up action is running (clear, OK, back, forward).
  // A pen-up that runs inside such an action (the host, called back from it,
  // lets the pen-up timer tick or the pen lift meanwhile) finds that button not
  // pressed, as a second run after a tap does, so an action never runs twice.
  struct ButtonActions {
    bool clear = false, ok = false, prev = false, next = false;
  } m_ButtonActing;

  // Annotation lines and pages.
  std::int32_t m_AnnotationFontHeight = 0;
  std::vector<String> m_AnnotationLines;
  std::int16_t m_LineCount = 0;
  std::int32_t m_LineHeight = 0;
  bool m_MultiPage = false;
  std::int16_t m_Page = 0;
  std::int16_t m_LinesPerPage = 0;
  std::int16_t m_PageCount = 0;

  // The sign line.
  std::int32_t m_XLineMargin = 0;
  std::int32_t m_XLineLeft = 0;
  std::int32_t m_XLineTop = 0;
  std::int32_t m_XLineWidth = 0;
  std::int32_t m_XLineHeight = 0;
  bool m_XLineLoaded = false;

  // Control and timer names of the design.
  static constexpr StringView kActivelySigningTimer = u"ActivelySigningTimer";
  static constexpr StringView kPenUpTimer = u"PenUpTimer";
  static constexpr StringView kScrivex1 = u"Scrivex1";
  static constexpr StringView kFingerprintImage = u"m_FingerprintImage";

 private:
  friend class FormControl;

  // FormEvents: the toolkit's calls, each holding the window alive.
  void OnActivate() override;
  void OnResize() override;
  void OnQueryUnload(std::int16_t& cancel, std::int16_t unload_mode) override;
  void OnUnload(std::int16_t& cancel) override;
  void OnClick(StringView control) override;
  void OnTimer(StringView timer) override;

  // Returns the loaded form; loads a window the signer closed again; raises 91
  // when it cannot be loaded.
  Form& Loaded();
  // Raises one of the window's events on the connected handler, keeping both alive.
  void RaiseEvent(void (SignCaptureFormEvents::*event)());
  // Sets a timer's "Enabled" or "Interval". The timers of an unloaded window
  // do not run, so on one this does nothing (and loads nothing again).
  void SetTimerProperty(StringView timer, StringView property, const Variant& value);
  // Starts the activity timer afresh (off, then on, so that its 300 ms count
  // anew) and clears its flag, which turns true once 300 ms pass without
  // another start: the pen-up and a fingerprint capture. The three steps are
  // statements `first_statement`, + 10 and + 20 of the caller's procedure.
  void StartActivelySigningTimer(Procedure& p, std::int32_t first_statement);
  // Connects the pad control's pen events to the pen handlers.
  void ConnectPenEvents();
  // The end of the window: timers off, pen events off, LCD buttons out of the table.
  void Detach();

  GlobalVars& globals_;
  std::unique_ptr<Form> form_;
  std::shared_ptr<PadControl> m_Scrivex1;
  std::weak_ptr<SignCaptureFormEvents> events_;
  // The signer closed the window (it unloaded with reason 0); a later use loads it again.
  bool closed_by_user_ = false;
  std::int16_t unload_mode_ = kUnloadFormCode;
  // The pen events reach the handlers only while the window is loaded.
  bool pen_events_on_ = false;

  // Form_Resize runs again, nested, for each size change it makes; nested this
  // deep it scales the controls but changes no size, so a window manager that
  // will not take a size cannot keep it going.
  int resize_depth_ = 0;
  static constexpr int kMaxResizeNesting = 3;
};

// Returns the capture window's design with `pad` as its hosted pad control.
FormDesign SignCaptureFormDesign(const ObjectRef& pad);

}  // namespace plumeta
