#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "pad/SignerScript.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::pad::win32 {

// Plays a signer script's actions on the virtual pad, each after its delay,
// on a timer of the calling thread's message loop (the same scripts as
// everywhere: pad/ScriptActions). A pad snapshot is written as a PNG file.
class SignerScriptPlayer {
 public:
  SignerScriptPlayer(VirtualPadDevice& device, std::vector<ScriptAction> timeline);
  ~SignerScriptPlayer();
  SignerScriptPlayer(const SignerScriptPlayer&) = delete;
  SignerScriptPlayer& operator=(const SignerScriptPlayer&) = delete;

  // Starts playing; does nothing when already started.
  void Start();
  // Plays every action not yet played at once, without the delays.
  void RunAllNow();
  // Returns whether every action has been played.
  bool Finished() const { return next_ >= timeline_.size(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void PlayDue();
  void Apply(const ScriptAction& action);

  VirtualPadDevice& device_;
  std::vector<ScriptAction> timeline_;
  std::size_t next_ = 0;
  bool started_ = false;
  HWND clock_ = nullptr;  // a message-only window whose timer plays the next action
};

}  // namespace plumeta::pad::win32
