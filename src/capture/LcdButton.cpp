#include "capture/LcdButton.h"

#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"

namespace plumeta {

LcdButton::LcdButton(GlobalVars& globals) : globals_(globals) {}

std::shared_ptr<PadControl> LcdButton::Scrivex1() const { return m_Scrivex1.lock(); }

void LcdButton::SetPressed(bool) {}

void LcdButton::Init(const std::shared_ptr<SignCaptureForm>&, std::int16_t, std::int32_t, std::int32_t,
                     const String&, std::int32_t, const String&) {}

void LcdButton::ResetAfterDisconnect() {}

void LcdButton::ClearedExternally() {}

bool LcdButton::CheckIfPressed() { return m_Pressed; }

void LcdButton::Show() {}

void LcdButton::Hide() {}

void LcdButton::ReloadAllHotSpots() {}

}  // namespace plumeta
