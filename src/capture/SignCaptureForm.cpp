#include "capture/SignCaptureForm.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "capture/LcdButton.h"
#include "support/GlobalVars.h"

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
  const auto keep = weak_from_this().lock();
  closed_by_user_ = false;
  pen_events_on_ = false;
  form_.reset();
  m_Scrivex1 = std::dynamic_pointer_cast<PadControl>(globals_.platform.objects.CreateObject(kPadHostedClass));
  if (!m_Scrivex1) Raise(err::kCannotCreateObject);
  form_ = globals_.platform.forms.CreateForm(SignCaptureFormDesign(m_Scrivex1), *this);
  ConnectPenEvents();
  Form_Load();
}

void SignCaptureForm::Unload() {
  if (!IsLoaded()) return;
  const auto keep = weak_from_this().lock();
  form_->Unload();
}

bool SignCaptureForm::IsLoaded() const { return form_ && form_->IsLoaded(); }

void SignCaptureForm::Show() { Loaded().Show(); }

void SignCaptureForm::Hide() { Loaded().Hide(); }

void SignCaptureForm::Refresh() { Loaded().Refresh(); }

std::int32_t SignCaptureForm::hWnd() { return Loaded().Handle(); }

bool SignCaptureForm::HasActiveControl() { return Loaded().HasActiveControl(); }

void SignCaptureForm::BringWindowToTop() { Loaded().BringToTop(); }

Form& SignCaptureForm::Loaded() {
  if (!IsLoaded() && closed_by_user_) Load();
  if (!IsLoaded()) Raise(err::kObjectNotSet);
  return *form_;
}

void SignCaptureForm::RaiseEvent(void (SignCaptureFormEvents::*event)()) {
  const auto keep = weak_from_this().lock();
  if (const auto handler = events_.lock()) ((*handler).*event)();
}

void SignCaptureForm::RestartTimer(StringView timer) {
  Form& form = Loaded();
  form.SetProperty(timer, u"Enabled", false);
  form.SetProperty(timer, u"Enabled", true);
}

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

void SignCaptureForm::OnQueryUnload(std::int16_t& cancel, std::int16_t unload_mode) {
  const auto keep = weak_from_this().lock();
  unload_mode_ = unload_mode;
  Form_QueryUnload(cancel, unload_mode);
  cancel = 0;
}

void SignCaptureForm::OnUnload(std::int16_t& cancel) {
  const auto keep = weak_from_this().lock();
  Form_Unload(cancel);
  cancel = 0;
  Detach();
  closed_by_user_ = unload_mode_ == kUnloadFormControlMenu;
}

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

void SignCaptureForm::OnTimer(StringView timer) {
  const auto keep = weak_from_this().lock();
  if (timer == kActivelySigningTimer) {
    ActivelySigningTimer_Timer();
  } else if (timer == kPenUpTimer) {
    PenUpTimer_Timer();
  }
}

// --- Loading, placement, scaling and unloading

void SignCaptureForm::Form_Load() {}

void SignCaptureForm::Form_Resize() {}

void SignCaptureForm::GetLocation() {}

void SignCaptureForm::ResizeControls() {}

float SignCaptureForm::ScaleFontSize(float origFontSize) { return origFontSize; }

void SignCaptureForm::SavePosAndSizeInRegistry() {}

void SignCaptureForm::SetTopmost(bool) {}

void SignCaptureForm::Form_QueryUnload(std::int16_t&, std::int16_t) {}

void SignCaptureForm::Form_Unload(std::int16_t&) {}

}  // namespace plumeta
