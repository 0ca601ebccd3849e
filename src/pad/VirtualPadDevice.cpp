/*
 * Implements the virtual pad's state and how it reaches its listeners. Pen calls clamp the point,
 * update the pen state and hand a PenEvent to each pen listener, while connection and inversion
 * changes notify the change listeners. Pen, change and window-hook registrations take their ids
 * from one counter, so ids are unique across the three maps and rise with each add. Mapping
 * between LCD pixels and tablet units uses the LCD rectangle, which SetLcdPosition may move.
 */
#include "pad/VirtualPadDevice.h"

#include <algorithm>
#include <vector>

namespace plumeta::pad {

VirtualPadDevice::VirtualPadDevice(AttachedPad pad)
    : model_(std::move(pad.model)),
      attached_(pad.attached),
      com_port_(pad.com_port),
      lcd_(model_.HasLcd() ? model_.lcd_width : 0, model_.HasLcd() ? model_.lcd_height : 0) {}

void VirtualPadDevice::SetConnected(bool connected) {
  if (connected_ == connected) return;
  if (!connected) {
    // A pen on the pad is lifted while the pad can still tell.
    if (touching_) {
      touching_ = false;
      Deliver(PenEvent{PenEvent::Kind::kUp, pen_x_, pen_y_});
    }
    lcd_.ClearAll();
    spots_.Clear();
  }
  connected_ = connected;
  LcdChanged();
}

void VirtualPadDevice::LcdChanged() {
  std::vector<int> ids;
  // The ids are copied first so a listener may add or remove listeners while it runs: removed ones
  // are skipped by the find, ones added now wait for the next change, and copying the function
  // makes removing itself harmless.
  for (const auto& [id, f] : change_listeners_) ids.push_back(id);
  for (int id : ids) {
    auto it = change_listeners_.find(id);
    if (it != change_listeners_.end()) {
      auto f = it->second;
      f();
    }
  }
}

void VirtualPadDevice::SetLcdPosition(std::int32_t x_start, std::int32_t y_start, std::int32_t x_stop,
                                      std::int32_t y_stop) {
  if (x_stop <= x_start || y_stop <= y_start) return;
  model_.lcd_x_start = x_start;
  model_.lcd_y_start = y_start;
  model_.lcd_x_stop = x_stop;
  model_.lcd_y_stop = y_stop;
}

void VirtualPadDevice::SetInverse(bool on) {
  if (inverse_ == on) return;
  inverse_ = on;
  LcdChanged();
}

bool VirtualPadDevice::LcdToTablet(std::int32_t px, std::int32_t py, std::int32_t& x, std::int32_t& y) const {
  if (!model_.HasLcd()) return false;
  const std::int64_t span_x = std::int64_t{model_.lcd_x_stop} - model_.lcd_x_start;
  const std::int64_t span_y = std::int64_t{model_.lcd_y_stop} - model_.lcd_y_start;
  // Maps to the pixel's centre: with lcd_width 320 over start 0 and stop 640, pixel 0 gives
  // (1*640)/640 = 1 and pixel 319 gives 639, each in the middle of its two-unit span.
  const std::int64_t lx = model_.lcd_x_start + ((2 * std::int64_t{px} + 1) * span_x) / (2 * model_.lcd_width);
  const std::int64_t ly =
      model_.lcd_y_start + ((2 * std::int64_t{py} + 1) * span_y) / (2 * model_.lcd_height);
  x = static_cast<std::int32_t>(std::clamp<std::int64_t>(lx, INT32_MIN, INT32_MAX));
  y = static_cast<std::int32_t>(std::clamp<std::int64_t>(ly, INT32_MIN, INT32_MAX));
  return true;
}

bool VirtualPadDevice::TabletToLcd(std::int32_t x, std::int32_t y, std::int32_t& px, std::int32_t& py) const {
  if (!model_.HasLcd()) return false;
  const std::int64_t span_x = std::int64_t{model_.lcd_x_stop} - model_.lcd_x_start;
  const std::int64_t span_y = std::int64_t{model_.lcd_y_stop} - model_.lcd_y_start;
  const std::int64_t dx = std::int64_t{x} - model_.lcd_x_start;
  const std::int64_t dy = std::int64_t{y} - model_.lcd_y_start;
  if (dx < 0 || dy < 0 || dx >= span_x || dy >= span_y) return false;
  // Scales back with flooring division on non-negative offsets: x = 1 gives 1*320/640 = 0, the
  // pixel it came from.
  px = static_cast<std::int32_t>(dx * model_.lcd_width / span_x);
  py = static_cast<std::int32_t>(dy * model_.lcd_height / span_y);
  return true;
}

void VirtualPadDevice::PenDown(std::int32_t x, std::int32_t y) {
  if (!Connected()) return;
  // The upper bound is kept at least 0 so the clamp's range stays valid when the logical size is
  // 0.
  pen_x_ = std::clamp(x, 0, std::max(model_.logical_width - 1, 0));
  pen_y_ = std::clamp(y, 0, std::max(model_.logical_height - 1, 0));
  touching_ = true;
  Deliver(PenEvent{PenEvent::Kind::kDown, pen_x_, pen_y_});
}

void VirtualPadDevice::PenMove(std::int32_t x, std::int32_t y) {
  if (!Connected() || !touching_) return;
  pen_x_ = std::clamp(x, 0, std::max(model_.logical_width - 1, 0));
  pen_y_ = std::clamp(y, 0, std::max(model_.logical_height - 1, 0));
  Deliver(PenEvent{PenEvent::Kind::kMove, pen_x_, pen_y_});
}

void VirtualPadDevice::PenUp(std::int32_t x, std::int32_t y) {
  if (!Connected() || !touching_) return;
  pen_x_ = std::clamp(x, 0, std::max(model_.logical_width - 1, 0));
  pen_y_ = std::clamp(y, 0, std::max(model_.logical_height - 1, 0));
  touching_ = false;
  Deliver(PenEvent{PenEvent::Kind::kUp, pen_x_, pen_y_});
}

bool VirtualPadDevice::HotSpotTouched(std::int32_t id) const {
  if (!touching_ || !Connected()) return false;
  std::int32_t px = 0, py = 0;
  if (!TabletToLcd(pen_x_, pen_y_, px, py)) return false;
  return spots_.Hit(id, px, py);
}

int VirtualPadDevice::AddPenListener(std::function<void(const PenEvent&)> listener) {
  const int id = next_id_++;
  pen_listeners_[id] = std::move(listener);
  return id;
}
void VirtualPadDevice::RemovePenListener(int id) { pen_listeners_.erase(id); }
int VirtualPadDevice::AddChangeListener(std::function<void()> listener) {
  const int id = next_id_++;
  change_listeners_[id] = std::move(listener);
  return id;
}
void VirtualPadDevice::RemoveChangeListener(int id) { change_listeners_.erase(id); }

void VirtualPadDevice::TabletOpened() {
  if (opened_once_) return;
  // Only the first open runs the hook; a hook set after that first open never runs.
  opened_once_ = true;
  if (on_first_open_) on_first_open_();
}

int VirtualPadDevice::AddWindowHook(std::function<bool(const WindowAction&)> hook) {
  const int id = next_id_++;
  window_hooks_[id] = std::move(hook);
  return id;
}

void VirtualPadDevice::RemoveWindowHook(int id) { window_hooks_.erase(id); }

bool VirtualPadDevice::ActOnWindow(const WindowAction& action) {
  if (window_hooks_.empty()) return false;
  // A copy: the window may take its hook out while it acts.
  const auto hook = window_hooks_.rbegin()->second;
  return hook(action);
}

void VirtualPadDevice::Deliver(const PenEvent& event) {
  std::vector<int> ids;
  for (const auto& [id, f] : pen_listeners_) ids.push_back(id);
  for (int id : ids) {
    auto it = pen_listeners_.find(id);
    if (it != pen_listeners_.end()) {
      auto f = it->second;
      f(event);
    }
  }
}

}  // namespace plumeta::pad
