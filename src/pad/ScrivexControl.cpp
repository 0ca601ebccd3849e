// Our pad control: making it, its view, the unnamed ids and its visibility.
#include "pad/ScrivexControl.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "automation/Conversions.h"

namespace plumeta::pad {

// Copies the model's tablet geometry into settable fields, with logical sizes raised to at least
// 1, and starts the LCD ink area as the whole LCD.
ScrivexControl::ScrivexControl(FileSystem& files, Clock& clock, const PadModel& model,
                               std::shared_ptr<VirtualPadDevice> device, ControlSeams seams)
    : files_(files),
      clock_(clock),
      model_(model),
      device_(std::move(device)),
      seams_(std::move(seams)),
      logical_x_(std::max(model.logical_width, 1)),
      logical_y_(std::max(model.logical_height, 1)),
      x_start_(model.tablet_x_start),
      y_start_(model.tablet_y_start),
      x_stop_(model.tablet_x_stop),
      y_stop_(model.tablet_y_stop),
      filter_points_(model.filter_points),
      timing_advance_(model.timing_advance),
      baud_rate_(model.baud_rate),
      parity_(model.parity),
      key_(ink::SigKey::FromText(u"")),
      lcd_ink_area_{0, 0, model.lcd_width, model.lcd_height} {
  // The ink starts out in this control's logical units.
  sig_.logical_width = logical_x_;
  sig_.logical_height = logical_y_;
  if (device_) {
    // Starts from the device's actual connection state rather than the default of true.
    was_connected_ = device_->Connected();
    pen_listener_ = device_->AddPenListener([this, poster = seams_.poster](const PenEvent& event) {
      // Without a poster, or when already on the owner's thread, the event is handled
      // synchronously.
      if (!poster || poster->OnOwnerThread()) {
        OnPen(event);
        return;
      }
      // The control may be gone by the time the owner's thread runs this.
      poster->Post([this, alive = std::weak_ptr<int>(alive_), event] {
        if (!alive.expired()) OnPen(event);
      });
    });
    change_listener_ = device_->AddChangeListener([this] { OnDeviceChange(); });
  }
}

// Both listeners are removed first, so the device stops calling into this control.
ScrivexControl::~ScrivexControl() {
  if (device_) {
    device_->RemovePenListener(pen_listener_);
    device_->RemoveChangeListener(change_listener_);
  }
  // exchange clears view_ before ControlGone, so anything reached from the view during that call
  // sees no view.
  if (PadView* view = std::exchange(view_, nullptr)) view->ControlGone();
}

void ScrivexControl::Invalid(const char16_t* what) {
  throw AutomationError(err::kInvalidProcedureCall, String(u"Scrivex: ") + what);
}

void ScrivexControl::Changed() {
  if (view_ != nullptr) view_->Invalidate();
}

Variant ScrivexControl::GetUnnamed(DispId id) {
  switch (id) {
    case pad::kUnnamed3:
      // For example, a 2000 x 600 logical tablet reads 2000.
      return std::max(logical_x_, logical_y_);
    case pad::kUnnamed21:
      return time_stamp_in_view_;
    case pad::kUnnamed23:
      return annotation_in_image_;
    case pad::kUnnamed24:
      return annotation_in_view_;
    case pad::kUnnamed25:
      return smooth_ink_;
    case pad::kUnnamed39:
      return view_sizes_[0];
    case pad::kUnnamed42:
      return view_sizes_[1];
    case pad::kUnnamed45:
      return view_sizes_[2];
    case pad::kUnnamed48:
      return view_sizes_[3];
    case pad::kUnnamed51:
      return auto_reconnect_;
    // Reading id 80 performs the call with no arguments, so a property-style read also stamps the
    // time and returns Empty.
    case pad::kUnnamed80: {
      std::vector<Variant> none;
      return CallUnnamed(id, none);
    }
    case pad::kUnnamed109:
      return repaints_;
    case pad::kUnnamed186:
      // A window-less control always reads 0.
      return device_ && device_->Inverse() ? 1 : 0;
    default:
      NoSuchMember();
  }
}

void ScrivexControl::PutUnnamed(DispId id, const Variant& value) {
  // Shared by the four size ids: an out-of-range value raises before the slot is changed, so a
  // rejected value leaves the old size.
  auto size = [&](std::int32_t& slot) {
    const std::int32_t v = CLng(value);
    if (v < 0 || v > ink::kMaxImageSide) Invalid(u"a widget size must lie between 0 and 10000");
    slot = v;
    Changed();
  };
  switch (id) {
    case pad::kUnnamed21:
      time_stamp_in_view_ = CBool(value);
      Changed();
      return;
    case pad::kUnnamed23:
      // Id 23 affects only rendered images, not the view, so no redraw is requested.
      annotation_in_image_ = CBool(value);
      return;
    case pad::kUnnamed24:
      annotation_in_view_ = CBool(value);
      Changed();
      return;
    case pad::kUnnamed25:
      smooth_ink_ = CBool(value);
      Changed();
      return;
    case pad::kUnnamed39:
      return size(view_sizes_[0]);
    case pad::kUnnamed42:
      return size(view_sizes_[1]);
    case pad::kUnnamed45:
      return size(view_sizes_[2]);
    case pad::kUnnamed48:
      return size(view_sizes_[3]);
    case pad::kUnnamed51:
      // No redraw, because this setting changes nothing the view shows.
      auto_reconnect_ = CBool(value);
      return;
    default:
      NoSuchMember();
  }
}

Variant ScrivexControl::CallUnnamed(DispId id, std::vector<Variant>& args) {
  switch (id) {
    case pad::kUnnamed80: {
      const DateTime t = clock_.LocalNow();
      char text[40];
      // The zero-padded fields give a 19-character text, and the 40-byte buffer leaves room for
      // fields wider than their padding.
      std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                    t.minute, t.second);
      SettimeStamp(FromUtf8(text));
      return Empty{};
    }
    case pad::kUnnamed109:
      // Ids 109 and 186 need an argument; an empty list raises kInvalidProcedureCall.
      if (args.empty()) Raise(err::kInvalidProcedureCall);
      // A zero argument does nothing, so repaints_ counts only real repaint requests.
      if (CLng(args[0]) != 0) {
        ++repaints_;
        Changed();
        // Also tells the device its LCD changed, so the pad's window redraws along with the view.
        if (device_) device_->LcdChanged();
      }
      return Empty{};
    case pad::kUnnamed186:
      if (args.empty()) Raise(err::kInvalidProcedureCall);
      // Without a device the call is accepted and ignored.
      if (device_) device_->SetInverse(CLng(args[0]) != 0);
      return Empty{};
    default:
      NoSuchMember();
  }
}

// The flag is stored even with no view, so Visible reads it back.
void ScrivexControl::SetVisible(bool v) {
  visible_ = v;
  if (view_ != nullptr) view_->SetShown(v);
}

}  // namespace plumeta::pad
