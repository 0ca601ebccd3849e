// Our pad control: the tablet, the pen and the signing area.
#include <algorithm>

#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

// Most points one signing keeps; the pen beyond them leaves no ink.
constexpr std::int32_t kMaxPoints = 1000000;

}  // namespace

// The ink's logical size follows only while the ink is empty, so points already captured keep the
// units they were taken in.
void ScrivexControl::SetTabletLogicalXSize(std::int32_t v) {
  if (v < 1) Invalid(u"the logical size must be at least 1");
  logical_x_ = v;
  if (sig_.Empty()) sig_.logical_width = v;
}

void ScrivexControl::SetTabletLogicalYSize(std::int32_t v) {
  if (v < 1) Invalid(u"the logical size must be at least 1");
  logical_y_ = v;
  if (sig_.Empty()) sig_.logical_height = v;
}

// Open means open_ is set and the device is present and connected. A disconnected device reads as
// closed even when open_ is still set.
std::int32_t ScrivexControl::TabletState() { return open_ && device_ && device_->Connected() ? 1 : 0; }

// Any call drops the stroke in progress and the LCD echo anchor, so the next pen point starts
// fresh.
void ScrivexControl::SetTabletState(std::int32_t v) {
  if (v != 0 && v != 1) Invalid(u"TabletState takes 0 (closed) or 1 (open)");
  in_stroke_ = false;
  last_echo_.reset();
  if (v == 0) {
    open_ = false;
    return;
  }
  // The tablet opens only on an attached pad that can be reached, through the port it is plugged into.
  if (!device_ || !device_->Connected() || !device_->AnswersOn(com_port_)) return;
  open_ = true;
  // Setting was_connected_ lets OnDeviceChange notice a later drop.
  was_connected_ = true;
  device_->TabletOpened();
}

bool ScrivexControl::IsPadConnected() { return device_ && device_->Connected(); }

String ScrivexControl::PadVersionText() { return FromUtf8(CurrentModel().version_text); }

// A change from connected to disconnected resets the stroke and echo. open_ is kept only with
// auto_reconnect_, so TabletState reads 1 again once the device reconnects.
void ScrivexControl::OnDeviceChange() {
  const bool connected = device_->Connected();
  if (was_connected_ && !connected) {
    in_stroke_ = false;
    last_echo_.reset();
    if (!auto_reconnect_) open_ = false;
  }
  was_connected_ = connected;
}

// ---------------------------------------------------------------- pen

std::int32_t ScrivexControl::ScaleX(std::int32_t x) const {
  const std::int32_t from = std::max(CurrentModel().logical_width, 1);
  // The multiply runs in 64 bits so it cannot overflow before the division. For example, with
  // model width 2000 and logical_x_ 10000, x 1234 gives 1234 * 10000 / 2000 = 6170, and any
  // remainder is truncated.
  return static_cast<std::int32_t>(std::int64_t{x} * logical_x_ / from);
}

std::int32_t ScrivexControl::ScaleY(std::int32_t y) const {
  const std::int32_t from = std::max(CurrentModel().logical_height, 1);
  return static_cast<std::int32_t>(std::int64_t{y} * logical_y_ / from);
}

Rect ScrivexControl::SigningArea() const {
  // With no signing area set, the whole logical tablet counts.
  return signing_area_ ? *signing_area_ : Rect{0, 0, logical_x_, logical_y_};
}

void ScrivexControl::AddPoint(std::int32_t x, std::int32_t y, bool new_stroke) {
  // Once kMaxPoints points are stored, further points are dropped without notice.
  if (sig_.PointCount() >= kMaxPoints) return;
  const std::int32_t now = clock_.TickCount();
  if (!first_tick_) first_tick_ = now;
  // Unsigned subtraction keeps elapsed correct across a wrap of the tick counter. The cap at
  // 0x7FFFFFFF keeps t non-negative once it is cast back.
  const auto elapsed = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(*first_tick_);
  const auto t = static_cast<std::int32_t>(std::min<std::uint32_t>(elapsed, 0x7FFFFFFF));
  if (new_stroke || sig_.strokes.empty()) sig_.strokes.emplace_back();
  auto& points = sig_.strokes.back().points;
  // A point at the same position as the previous one is skipped, so a resting pen adds nothing;
  // that point's time is lost, not merged.
  if (!points.empty() && points.back().x == x && points.back().y == y) return;
  points.push_back(ink::InkPoint{x, y, t});
}

// Echoes only in lcd_ink_mode_ 2, when the model point maps to an LCD pixel inside lcd_ink_area_.
// Otherwise the anchor is cleared, so the next shown point starts a dot instead of a line across
// the gap.
void ScrivexControl::EchoOnLcd(std::int32_t model_x, std::int32_t model_y, bool first) {
  VirtualPadDevice* device = ReachableLcd();
  std::int32_t px = 0, py = 0;
  if (device == nullptr || lcd_ink_mode_ != 2 || !device->TabletToLcd(model_x, model_y, px, py) ||
      !lcd_ink_area_.Contains(px, py)) {
    last_echo_.reset();
    return;
  }
  auto& lcd = device->Lcd();
  if (first || !last_echo_) {
    lcd.SetPixel(LcdMemory::Plane::kDisplay, px, py, true);
  } else {
    // Joins the previous echoed pixel to this one, clipped to the ink area.
    lcd.Line(LcdMemory::Plane::kDisplay, last_echo_->first, last_echo_->second, px, py, lcd_ink_area_);
  }
  last_echo_ = std::make_pair(px, py);
  device->LcdChanged();
}

void ScrivexControl::OnPen(const PenEvent& event) {
  // A handler may drop the last reference to this control; it goes when the dispatch ends.
  const auto keep = weak_from_this().lock();
  if (TabletState() != 1) return;
  const std::int32_t x = ScaleX(event.x);
  const std::int32_t y = ScaleY(event.y);
  // The signing-area test uses logical units, while the LCD echo gets the raw model coordinates.
  const bool inside = SigningArea().Contains(x, y);
  switch (event.kind) {
    case PenEvent::Kind::kDown:
      // A pen-down outside the area leaves in_stroke_ false, so a later move inside starts a new
      // stroke.
      in_stroke_ = inside;
      if (inside) AddPoint(x, y, true);
      EchoOnLcd(event.x, event.y, true);
      Changed();
      // Bit 0 of pen_mask_ gates PenDown and bit 1 gates PenUp; each callback is also checked for
      // being set.
      if ((pen_mask_ & 1) != 0 && PenDown) PenDown();
      break;
    case PenEvent::Kind::kMove:
      if (inside) {
        // Coming back into the area after leaving it starts a new stroke instead of joining across
        // the gap.
        AddPoint(x, y, !in_stroke_);
        in_stroke_ = true;
      } else {
        in_stroke_ = false;
      }
      EchoOnLcd(event.x, event.y, false);
      Changed();
      break;
    case PenEvent::Kind::kUp:
      // The final point is added only when the pen lifts inside a stroke still in progress.
      if (inside && in_stroke_) AddPoint(x, y, false);
      in_stroke_ = false;
      last_echo_.reset();
      Changed();
      if ((pen_mask_ & 2) != 0 && PenUp) PenUp();
      break;
  }
}

void ScrivexControl::SetSigningArea(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                                    std::int32_t h) {
  if (kind == 0) {
    // Kind 0 takes the rectangle as given, in the control's logical units.
    signing_area_ = Rect{x, y, w, h};
    return;
  }
  if (kind != 1) Invalid(u"SetSigningArea takes kind 0 (tablet units) or 1 (LCD pixels)");
  const PadModel& m = CurrentModel();
  if (!m.HasLcd()) {
    // Without an LCD a pixel counts as one tablet unit.
    signing_area_ = Rect{x, y, w, h};
    return;
  }
  // The LCD rectangle's corners on the tablet, in this control's logical units.
  const std::int64_t span_x = std::int64_t{m.lcd_x_stop} - m.lcd_x_start;
  const std::int64_t span_y = std::int64_t{m.lcd_y_stop} - m.lcd_y_start;
  auto tx = [&](std::int64_t px) {
    // LCD pixels map linearly onto the LCD's span on the tablet, then into logical units, clamped
    // to int32. For example, start 100, stop 900, width 400: px 200 gives 100 + 200 * 800 / 400 =
    // 500; model width 1000 and logical 2000 give 1000.
    const std::int64_t v = m.lcd_x_start + px * span_x / m.lcd_width;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v * logical_x_ / std::max(m.logical_width, 1), INT32_MIN, INT32_MAX));
  };
  auto ty = [&](std::int64_t py) {
    const std::int64_t v = m.lcd_y_start + py * span_y / m.lcd_height;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v * logical_y_ / std::max(m.logical_height, 1), INT32_MIN, INT32_MAX));
  };
  const std::int32_t left = tx(x), top = ty(y);
  // Corners are converted separately, and a negative width or height counts as 0.
  const std::int32_t right = tx(std::int64_t{x} + std::max(w, 0));
  const std::int32_t bottom = ty(std::int64_t{y} + std::max(h, 0));
  // A positive size whose span truncates to nothing keeps at least 1 unit, so a small pixel area
  // never collapses to an empty one.
  signing_area_ =
      Rect{left, top, std::max(right - left, w > 0 ? 1 : 0), std::max(bottom - top, h > 0 ? 1 : 0)};
}

void ScrivexControl::SetLcdInkArea(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // The rectangle is in LCD pixels; EchoOnLcd tests mapped pixels against it and clips echo lines
  // to it.
  lcd_ink_area_ = Rect{x, y, w, h};
}

}  // namespace plumeta::pad
