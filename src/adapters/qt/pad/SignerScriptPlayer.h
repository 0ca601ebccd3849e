#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <vector>

#include "pad/SignerScript.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::pad {

// Plays a signer script's actions on the virtual pad, each after its delay,
// driven by a timer of the thread's event loop.
class SignerScriptPlayer : public QObject {
  Q_OBJECT

 public:
  SignerScriptPlayer(VirtualPadDevice& device, std::vector<ScriptAction> timeline, QObject* parent = nullptr);

  // Starts playing; does nothing when already started.
  void Start();
  // Plays every action not yet played at once, without the delays.
  void RunAllNow();
  // Returns whether every action has been played.
  bool Finished() const { return next_ >= timeline_.size(); }

 private:
  void PlayDue();
  void Apply(const ScriptAction& action);

  VirtualPadDevice& device_;
  std::vector<ScriptAction> timeline_;
  std::size_t next_ = 0;
  bool started_ = false;
  QTimer timer_;
};

}  // namespace plumeta::pad
