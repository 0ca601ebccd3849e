/*
 * Plays a timeline in order with one single-shot timer. Each timeout applies the action at next_
 * and then arms the timer with the following action's delay, so each delay counts from the
 * previous action. RunAllNow stops the timer and drains what is left.
 */
#include "adapters/qt/pad/SignerScriptPlayer.h"

#include <QImage>
#include <QString>

#include "pad/ScriptActions.h"

namespace plumeta::pad {

SignerScriptPlayer::SignerScriptPlayer(VirtualPadDevice& device, std::vector<ScriptAction> timeline,
                                       QObject* parent)
    : QObject(parent), device_(device), timeline_(std::move(timeline)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The timer is armed only while actions remain, so next_ is a valid index here.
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
  // With started_ set, a later Start does nothing and cannot rearm the timer.
  started_ = true;
  while (!Finished()) Apply(timeline_[next_++]);
}

void SignerScriptPlayer::PlayDue() {
  if (Finished()) return;
  // The first action's delay counts from Start.
  timer_.start(timeline_[next_].delay_ms);
}

void SignerScriptPlayer::Apply(const ScriptAction& action) {
  const bool done =
      PlayScriptAction(device_, action, [](const std::string& file, const ink::Raster& picture) {
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                           picture.height, static_cast<qsizetype>(picture.width) * 4, QImage::Format_RGB32);
        return image.save(QString::fromStdString(file), "PNG");
      });
  // A false result from PlayScriptAction is only logged; playing goes on.
  if (!done) {
    qWarning("signer script: no picture of the %s written to %s", action.button.c_str(), action.file.c_str());
  }
}

}  // namespace plumeta::pad
