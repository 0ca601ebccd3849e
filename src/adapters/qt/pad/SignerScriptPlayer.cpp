#include "adapters/qt/pad/SignerScriptPlayer.h"

#include <QImage>
#include <QString>

#include "adapters/qt/pad/LcdImage.h"
#include "adapters/qt/pad/VirtualPadWindow.h"

namespace plumeta::pad {

SignerScriptPlayer::SignerScriptPlayer(VirtualPadDevice& device, std::vector<ScriptAction> timeline,
                                       QObject* parent)
    : QObject(parent), device_(device), timeline_(std::move(timeline)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    Apply(timeline_[next_++]);
    PlayDue();
  });
}

void SignerScriptPlayer::Start() {
  if (started_) return;
  started_ = true;
  PlayDue();
}

void SignerScriptPlayer::RunAllNow() {
  timer_.stop();
  started_ = true;
  while (!Finished()) Apply(timeline_[next_++]);
}

void SignerScriptPlayer::PlayDue() {
  if (Finished()) return;
  timer_.start(timeline_[next_].delay_ms);
}

void SignerScriptPlayer::Apply(const ScriptAction& action) {
  std::int32_t x = action.at.x, y = action.at.y;
  switch (action.kind) {
    case ScriptAction::Kind::kDisconnect:
      device_.SetConnected(false);
      return;
    case ScriptAction::Kind::kConnect:
      device_.SetConnected(true);
      return;
    case ScriptAction::Kind::kClick:
      device_.ActOnWindow(WindowAction{WindowAction::Kind::kClick, action.button});
      return;
    case ScriptAction::Kind::kClose:
      device_.ActOnWindow(WindowAction{WindowAction::Kind::kClose});
      return;
    case ScriptAction::Kind::kSnapshot:
      if (!Snapshot(action)) {
        qWarning("signer script: no picture of the %s written to %s", action.button.c_str(),
                 action.file.c_str());
      }
      return;
    default:
      break;
  }
  // LCD points on a pad without LCD have nowhere to go.
  if (action.space == ScriptSpace::kLcd && !device_.LcdToTablet(action.at.x, action.at.y, x, y)) return;
  switch (action.kind) {
    case ScriptAction::Kind::kPenDown:
      device_.PenDown(x, y);
      break;
    case ScriptAction::Kind::kPenMove:
      device_.PenMove(x, y);
      break;
    case ScriptAction::Kind::kPenUp:
      device_.PenUp(x, y);
      break;
    default:
      break;
  }
}

bool SignerScriptPlayer::Snapshot(const ScriptAction& action) {
  if (action.button == "window") {
    return device_.ActOnWindow(WindowAction{WindowAction::Kind::kSnapshot, std::string(), action.file});
  }
  const PadModel& m = device_.Model();
  if (!m.HasLcd()) return false;
  return LcdImage(device_.Lcd(), LcdMemory::Plane::kDisplay, VirtualPadWindow::LcdScale(m), device_.Inverse())
      .save(QString::fromStdString(action.file), "PNG");
}

}  // namespace plumeta::pad
