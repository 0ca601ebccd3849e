/*
 * Plays a timeline of script actions one by one from the timer of a hidden message-only window.
 * Start arms the timer for the first action's delay. Each WM_TIMER applies the next action and
 * arms the timer for the one after it. RunAllNow stops the timer and applies every remaining
 * action at once. Both paths advance the shared cursor next_, so no action is played twice. The
 * window's user data points at the player and is cleared in the destructor before the window goes,
 * so a late timer message finds null and plays nothing.
 */
#include "adapters/win32/pad/SignerScriptPlayer.h"

#include <iostream>

#include "adapters/win32/PngFile.h"
#include "automation/Text.h"
#include "pad/ScriptActions.h"

namespace plumeta::pad::win32 {
namespace {

const wchar_t kClockClass[] = L"PlumetaSignerClock";
constexpr UINT_PTR kTimer = 1;

// Only the first call registers the class (a function-local static), and later players reuse it. A
// failed registration is not retried, and CreateWindowExW then returns null.
void RegisterOnce(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClockClass;
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
}

// The path of a script's file name (UTF-8).
std::filesystem::path PathOf(const std::string& file) {
  // Each UTF-16 unit of the program's String becomes one wchar_t of the path.
  const String text = FromUtf8(file);
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

}  // namespace

SignerScriptPlayer::SignerScriptPlayer(VirtualPadDevice& device, std::vector<ScriptAction> timeline)
    : device_(device), timeline_(std::move(timeline)) {
  RegisterOnce(&WindowProc);
  clock_ = ::CreateWindowExW(0, kClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
  // Without a clock the player can still play everything through RunAllNow; Start and PlayDue then
  // only mark it started.
  if (clock_ != nullptr) ::SetWindowLongPtrW(clock_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SignerScriptPlayer::~SignerScriptPlayer() {
  if (clock_ != nullptr) {
    ::KillTimer(clock_, kTimer);
    ::SetWindowLongPtrW(clock_, GWLP_USERDATA, 0);
    ::DestroyWindow(clock_);
  }
}

void SignerScriptPlayer::Start() {
  if (started_) return;
  started_ = true;
  PlayDue();
}

void SignerScriptPlayer::RunAllNow() {
  if (clock_ != nullptr) ::KillTimer(clock_, kTimer);
  // Marking it started makes a later Start do nothing.
  started_ = true;
  while (!Finished()) Apply(timeline_[next_++]);
}

void SignerScriptPlayer::PlayDue() {
  // Each delay counts from the previous action, not from Start: delays 0 and 250 play the first
  // action after 1 ms and the second 250 ms after that.
  if (Finished() || clock_ == nullptr) return;
  // A timer of no delay still waits for the message loop, as the other actions do.
  ::SetTimer(clock_, kTimer, static_cast<UINT>(std::max(timeline_[next_].delay_ms, 1)), nullptr);
}

void SignerScriptPlayer::Apply(const ScriptAction& action) {
  const bool done =
      PlayScriptAction(device_, action, [](const std::string& file, const ink::Raster& picture) {
        return adapters::WritePng(PathOf(file), picture);
      });
  // A failed snapshot is only reported; the script goes on.
  if (!done) {
    std::cerr << "signer script: no picture of the " << action.button << " written to " << action.file
              << "\n";
  }
}

LRESULT CALLBACK SignerScriptPlayer::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Killing the timer first makes it fire once; PlayDue arms it again with the next action's
  // delay.
  if (message == WM_TIMER && wparam == kTimer) {
    ::KillTimer(window, kTimer);
    auto* self = reinterpret_cast<SignerScriptPlayer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Null once the destructor has cleared the user data.
    if (self != nullptr && !self->Finished()) {
      self->Apply(self->timeline_[self->next_++]);
      self->PlayDue();
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace plumeta::pad::win32
