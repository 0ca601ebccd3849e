#include "pad/ScrivexControl.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "ink/ImageFiles.h"
#include "ink/InkError.h"
#include "ink/PenDataText.h"
#include "ink/ShortKey.h"
#include "ink/SigCrypto.h"
#include "ink/SigFile.h"
#include "adapters/qt/pad/ScrivexWidget.h"
#include "automation/Conversions.h"

namespace plumeta::pad {
namespace {

// Most points one signing keeps; the pen beyond them leaves no ink.
constexpr std::int32_t kMaxPoints = 1000000;
// The largest image side the control renders.
constexpr std::int32_t kMaxImageSide = 10000;

// Runs an ink routine; its failure becomes the control's automation error of
// that number, saying what could not be done and why.
template <class F>
auto InkCall(std::int32_t number, const char16_t* what, F&& routine) -> decltype(routine()) {
  try {
    return std::forward<F>(routine)();
  } catch (const ink::InkError& e) {
    throw AutomationError(number, String(u"Scrivex: ") + what + u": " + FromUtf8(e.what()));
  }
}

std::int32_t Packed(std::int32_t low, std::int32_t high) {
  const auto lo = static_cast<std::uint32_t>(std::clamp(low, 0, 0xFFFF));
  const auto hi = static_cast<std::uint32_t>(std::clamp(high, 0, 0xFFFF));
  return static_cast<std::int32_t>((hi << 16) | lo);
}

}  // namespace

ScrivexControl::ScrivexControl(FileSystem& files, Clock& clock, const PadModel& model,
                               std::shared_ptr<VirtualPadDevice> device)
    : files_(files),
      clock_(clock),
      model_(model),
      device_(std::move(device)),
      context_(std::make_unique<QObject>()),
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
  sig_.logical_width = logical_x_;
  sig_.logical_height = logical_y_;
  if (device_) {
    was_connected_ = device_->Connected();
    QObject* context = context_.get();
    pen_listener_ = device_->AddPenListener([this, context](const PenEvent& event) {
      if (QThread::currentThread() == context->thread()) {
        OnPen(event);
      } else {
        QMetaObject::invokeMethod(
            context, [this, event] { OnPen(event); }, Qt::QueuedConnection);
      }
    });
    change_listener_ = device_->AddChangeListener([this] { OnDeviceChange(); });
  }
}

ScrivexControl::~ScrivexControl() {
  if (device_) {
    device_->RemovePenListener(pen_listener_);
    device_->RemoveChangeListener(change_listener_);
  }
  if (widget_) {
    widget_->Detach();
    if (widget_->parent() == nullptr) delete widget_.data();
  }
}

QWidget* ScrivexControl::Widget() {
  if (!widget_) widget_ = new ScrivexWidget(this);
  return widget_.data();
}

void ScrivexControl::Invalid(const char16_t* what) {
  throw AutomationError(err::kInvalidProcedureCall, String(u"Scrivex: ") + what);
}

void ScrivexControl::Changed() {
  if (change_hook_) change_hook_();
}

// ---------------------------------------------------------------- tablet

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

std::int32_t ScrivexControl::TabletState() { return open_ && device_ && device_->Connected() ? 1 : 0; }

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
  was_connected_ = true;
  device_->TabletOpened();
}

bool ScrivexControl::IsPadConnected() { return device_ && device_->Connected(); }

String ScrivexControl::PadVersionText() { return FromUtf8(CurrentModel().version_text); }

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
  return static_cast<std::int32_t>(std::int64_t{x} * logical_x_ / from);
}

std::int32_t ScrivexControl::ScaleY(std::int32_t y) const {
  const std::int32_t from = std::max(CurrentModel().logical_height, 1);
  return static_cast<std::int32_t>(std::int64_t{y} * logical_y_ / from);
}

Rect ScrivexControl::SigningArea() const {
  return signing_area_ ? *signing_area_ : Rect{0, 0, logical_x_, logical_y_};
}

void ScrivexControl::AddPoint(std::int32_t x, std::int32_t y, bool new_stroke) {
  if (sig_.PointCount() >= kMaxPoints) return;
  const std::int32_t now = clock_.TickCount();
  if (!first_tick_) first_tick_ = now;
  const auto elapsed = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(*first_tick_);
  const auto t = static_cast<std::int32_t>(std::min<std::uint32_t>(elapsed, 0x7FFFFFFF));
  if (new_stroke || sig_.strokes.empty()) sig_.strokes.emplace_back();
  auto& points = sig_.strokes.back().points;
  if (!points.empty() && points.back().x == x && points.back().y == y) return;
  points.push_back(ink::InkPoint{x, y, t});
}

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
  const bool inside = SigningArea().Contains(x, y);
  switch (event.kind) {
    case PenEvent::Kind::kDown:
      in_stroke_ = inside;
      if (inside) AddPoint(x, y, true);
      EchoOnLcd(event.x, event.y, true);
      Changed();
      if ((pen_mask_ & 1) != 0 && PenDown) PenDown();
      break;
    case PenEvent::Kind::kMove:
      if (inside) {
        AddPoint(x, y, !in_stroke_);
        in_stroke_ = true;
      } else {
        in_stroke_ = false;
      }
      EchoOnLcd(event.x, event.y, false);
      Changed();
      break;
    case PenEvent::Kind::kUp:
      if (inside && in_stroke_) AddPoint(x, y, false);
      in_stroke_ = false;
      last_echo_.reset();
      Changed();
      if ((pen_mask_ & 2) != 0 && PenUp) PenUp();
      break;
  }
}

// ---------------------------------------------------------------- ink and keys

String ScrivexControl::SigString() {
  if (sig_.Empty()) return String();
  return InkCall(padErr::kPenData, u"the pen data cannot be written", [&] {
    if (encryption_mode_ == 2) return FromUtf8(ink::SealPenData(sig_, key_));
    return FromUtf8(ink::EncodePenData(sig_, compression_mode_));
  });
}

void ScrivexControl::SetSigString(const String& v) {
  if (v.empty()) {
    ClearTablet();
    return;
  }
  const std::string text = ToUtf8(v);
  Adopt(InkCall(padErr::kPenData, u"the pen data cannot be loaded", [&] {
    return encryption_mode_ == 2 ? ink::OpenPenData(text, key_) : ink::DecodePenData(text);
  }));
}

void ScrivexControl::Adopt(ink::Signature loaded) {
  if (loaded.logical_width < 1) loaded.logical_width = logical_x_;
  if (loaded.logical_height < 1) loaded.logical_height = logical_y_;
  sig_ = std::move(loaded);
  in_stroke_ = false;
  first_tick_.reset();
  Changed();
}

void ScrivexControl::ClearTablet() {
  sig_ = ink::Signature{};
  sig_.logical_width = logical_x_;
  sig_.logical_height = logical_y_;
  in_stroke_ = false;
  first_tick_.reset();
  Changed();
}

void ScrivexControl::SetKeyString(const String& v) {
  key_text_ = v;
  key_ = ink::SigKey::FromText(v);
}

void ScrivexControl::SetKey(const String& text) { SetKeyString(text); }

void ScrivexControl::SetEncryptionMode(std::int32_t v) {
  if (v != 0 && v != 2) Invalid(u"EncryptionMode takes 0 (plain) or 2 (encrypted under the key)");
  encryption_mode_ = v;
}

void ScrivexControl::SetSigCompressionMode(std::int32_t v) {
  if (v < 0) Invalid(u"SigCompressionMode cannot be negative");
  compression_mode_ = v;
}

String ScrivexControl::SigGetShortKey() { return ink::ShortKey(sig_); }

bool ScrivexControl::ImportSigFile(const String& path) {
  const std::vector<std::uint8_t> bytes = files_.ReadRegularFile(path, pad::kMaxSigFileBytes);
  Adopt(InkCall(padErr::kSigFile, u"the signature file cannot be read",
                [&] { return ink::ReadSigFile(bytes, key_); }));
  return true;
}

bool ScrivexControl::ExportSigFile(const String& path) {
  const std::vector<std::uint8_t> bytes = InkCall(padErr::kSigFile, u"the signature file cannot be made",
                                                  [&] { return ink::MakeSigFile(sig_, key_); });
  files_.WriteBytes(path, bytes, WriteMode::kReplace);
  return true;
}

void ScrivexControl::SetAnnotationText(const String& v) {
  annotation_ = v;
  Changed();
}

// ---------------------------------------------------------------- capture area

void ScrivexControl::SetSigningArea(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                                    std::int32_t h) {
  if (kind == 0) {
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
  const std::int32_t right = tx(std::int64_t{x} + std::max(w, 0));
  const std::int32_t bottom = ty(std::int64_t{y} + std::max(h, 0));
  signing_area_ =
      Rect{left, top, std::max(right - left, w > 0 ? 1 : 0), std::max(bottom - top, h > 0 ? 1 : 0)};
}

void ScrivexControl::SetLcdInkArea(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  lcd_ink_area_ = Rect{x, y, w, h};
}

// ---------------------------------------------------------------- LCD

VirtualPadDevice* ScrivexControl::ReachableLcd() const {
  if (!device_ || !device_->Connected() || !device_->Model().HasLcd()) return nullptr;
  return device_.get();
}

LcdFontRenderer& ScrivexControl::Font() {
  if (!font_) {
    font_ = std::make_unique<LcdFontRenderer>();
    font_->SetFont(font_height_, font_face_);
  }
  return *font_;
}

std::int32_t ScrivexControl::LcdSize() {
  if (!device_ || !device_->Attached()) return 0;
  return device_->Model().PackedLcdSize();
}

void ScrivexControl::SetLcdGeometry(const std::vector<std::int32_t>& v) {
  geometry_ = v;
  // type, width, height, x start, y start, x stop, y stop: a geometry of this
  // LCD's size moves it on the tablet; any other is kept and has no effect.
  if (device_ && v.size() == 7 && device_->Model().HasLcd() && v[1] == device_->Model().lcd_width &&
      v[2] == device_->Model().lcd_height) {
    device_->SetLcdPosition(v[3], v[4], v[5], v[6]);
  }
}

void ScrivexControl::SetLcdCompression(std::int32_t mode, std::int32_t z_mode, std::int32_t fast,
                                       std::int32_t slow) {
  lcd_compression_ = {mode, z_mode, fast, slow};
}

void ScrivexControl::LCDSetFont(std::int32_t height, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, const String& face) {
  font_height_ = height;
  font_face_ = face;
  if (font_) font_->SetFont(font_height_, font_face_);
}

void ScrivexControl::LCDWriteFile(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y,
                                  std::int32_t w, std::int32_t h, std::int32_t, const String& file) {
  if (dest != 0 && dest != 1) Invalid(u"LCDWriteFile takes destination 0 (display) or 1 (background)");
  if (mode != 0 && mode != 1) Invalid(u"LCDWriteFile takes mode 0 (clear) or 1 (complement)");
  if (!file.empty()) Invalid(u"LCDWriteFile draws no files; the file name must be empty");
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  const auto plane = dest == 0 ? LcdMemory::Plane::kDisplay : LcdMemory::Plane::kBackground;
  if (mode == 0) {
    device->Lcd().Clear(plane, Rect{x, y, w, h});
  } else {
    device->Lcd().Complement(plane, Rect{x, y, w, h});
  }
  device->LcdChanged();
}

void ScrivexControl::LcdWriteText(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y,
                                  std::int32_t w, std::int32_t h, std::int32_t, const String& text) {
  if (dest != 0 && dest != 1) Invalid(u"the text write takes destination 0 (display) or 1 (background)");
  if (mode < 0 || mode > 3) Invalid(u"the text write takes modes 0 to 3");
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  const auto plane = dest == 0 ? LcdMemory::Plane::kDisplay : LcdMemory::Plane::kBackground;
  auto& lcd = device->Lcd();
  // A width and height of 0 mean "as far as the text reaches"; otherwise the rectangle clips.
  const Rect clip = (w <= 0 && h <= 0) ? lcd.Bounds() : Rect{x, y, w, h};
  lcd.Draw(plane, x, y, Font().Render(text), clip);
  device->LcdChanged();
}

void ScrivexControl::LcdRefresh(std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                                std::int32_t h) {
  if (mode < 0 || mode > 3) Invalid(u"the refresh takes modes 0 to 3");
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  auto& lcd = device->Lcd();
  const Rect r{x, y, w, h};
  switch (mode) {
    case 0:
      lcd.Clear(LcdMemory::Plane::kDisplay, r);
      break;
    case 1:
      lcd.Complement(LcdMemory::Plane::kDisplay, r);
      break;
    default:  // 2 restores and 3 copies: both show what background memory holds there
      lcd.CopyBackgroundToDisplay(r);
      break;
  }
  device->LcdChanged();
}

void ScrivexControl::ClearLCD() {
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  device->Lcd().ClearAll();
  device->LcdChanged();
}

std::int32_t ScrivexControl::GetLCDStringSize(const String& text) {
  LcdFontRenderer& font = Font();
  return Packed(font.TextWidth(text), font.TextHeight());
}

void ScrivexControl::KeyPadAddHotSpot(std::int32_t id, std::int32_t, std::int32_t x, std::int32_t y,
                                      std::int32_t w, std::int32_t h) {
  if (VirtualPadDevice* device = ReachableLcd()) device->Spots().Add(id, Rect{x, y, w, h});
}

std::int32_t ScrivexControl::KeyPadQueryHotSpot(std::int32_t id) {
  VirtualPadDevice* device = ReachableLcd();
  return device != nullptr && device->HotSpotTouched(id) ? 1 : 0;
}

void ScrivexControl::KeyPadClearHotSpotList() {
  if (VirtualPadDevice* device = ReachableLcd()) device->Spots().Clear();
}

// ---------------------------------------------------------------- rendering

void ScrivexControl::InitScrivex() {
  render_ = ink::RenderOptions{};
  image_format_ = 0;
  antialias_params_ = {};
  bitmap_buffer_.clear();
  ClearTablet();
}

void ScrivexControl::SetImageXSize(std::int32_t v) {
  if (v < 1 || v > kMaxImageSide) Invalid(u"ImageXSize must lie between 1 and 10000");
  render_.width = v;
}

void ScrivexControl::SetImageYSize(std::int32_t v) {
  if (v < 1 || v > kMaxImageSide) Invalid(u"ImageYSize must lie between 1 and 10000");
  render_.height = v;
}

void ScrivexControl::SetImagePenWidth(std::int32_t v) {
  if (v < 0 || v > kMaxImageSide) Invalid(u"ImagePenWidth must lie between 0 and 10000");
  render_.pen_width = v;
}

void ScrivexControl::SetAntiAliasParameters(std::int32_t a, std::int32_t b, std::int32_t c) {
  antialias_params_ = {a, b, c};
  render_.antialias = a != 0;
}

ink::RenderOptions ScrivexControl::RenderOptionsNow() const {
  ink::RenderOptions o = render_;
  o.image_time_stamp = image_time_stamp_;
  o.time_stamp = time_stamp_;
  o.annotation = annotation_in_image_ ? annotation_ : String();
  return o;
}

ink::Signature ScrivexControl::SignatureForRender() const {
  ink::Signature s = sig_;
  if (s.logical_width < 1) s.logical_width = logical_x_;
  if (s.logical_height < 1) s.logical_height = logical_y_;
  return s;
}

bool ScrivexControl::WriteImageFile(const String& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ink::EncodeImageFile(SignatureForRender(), RenderOptionsNow(), image_format_);
  } catch (const ink::InkError&) {
    return false;
  }
  files_.WriteBytes(path, bytes, WriteMode::kReplace);
  return true;
}

void ScrivexControl::BitMapBufferWrite() {
  const std::int32_t format = image_format_ >= 0 && image_format_ <= 2 ? image_format_ : 0;
  bitmap_buffer_.clear();
  bitmap_buffer_ = InkCall(padErr::kPenData, u"the image cannot be made", [&] {
    return ink::EncodeImageFile(SignatureForRender(), RenderOptionsNow(), format);
  });
}

void ScrivexControl::SettimeStamp(const String& v) {
  time_stamp_ = v;
  if (time_stamp_in_widget_) Changed();
}

// ---------------------------------------------------------------- unnamed ids

Variant ScrivexControl::GetUnnamed(DispId id) {
  switch (id) {
    case pad::kUnnamed3:
      return std::max(logical_x_, logical_y_);
    case pad::kUnnamed21:
      return time_stamp_in_widget_;
    case pad::kUnnamed23:
      return annotation_in_image_;
    case pad::kUnnamed24:
      return annotation_in_widget_;
    case pad::kUnnamed25:
      return smooth_ink_;
    case pad::kUnnamed39:
      return widget_sizes_[0];
    case pad::kUnnamed42:
      return widget_sizes_[1];
    case pad::kUnnamed45:
      return widget_sizes_[2];
    case pad::kUnnamed48:
      return widget_sizes_[3];
    case pad::kUnnamed51:
      return auto_reconnect_;
    case pad::kUnnamed80: {
      std::vector<Variant> none;
      return CallUnnamed(id, none);
    }
    case pad::kUnnamed109:
      return repaints_;
    case pad::kUnnamed186:
      return device_ && device_->Inverse() ? 1 : 0;
    default:
      NoSuchMember();
  }
}

void ScrivexControl::PutUnnamed(DispId id, const Variant& value) {
  auto size = [&](std::int32_t& slot) {
    const std::int32_t v = CLng(value);
    if (v < 0 || v > kMaxImageSide) Invalid(u"a widget size must lie between 0 and 10000");
    slot = v;
    Changed();
  };
  switch (id) {
    case pad::kUnnamed21:
      time_stamp_in_widget_ = CBool(value);
      Changed();
      return;
    case pad::kUnnamed23:
      annotation_in_image_ = CBool(value);
      return;
    case pad::kUnnamed24:
      annotation_in_widget_ = CBool(value);
      Changed();
      return;
    case pad::kUnnamed25:
      smooth_ink_ = CBool(value);
      Changed();
      return;
    case pad::kUnnamed39:
      return size(widget_sizes_[0]);
    case pad::kUnnamed42:
      return size(widget_sizes_[1]);
    case pad::kUnnamed45:
      return size(widget_sizes_[2]);
    case pad::kUnnamed48:
      return size(widget_sizes_[3]);
    case pad::kUnnamed51:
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
      std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                    t.minute, t.second);
      SettimeStamp(FromUtf8(text));
      return Empty{};
    }
    case pad::kUnnamed109:
      if (args.empty()) Raise(err::kInvalidProcedureCall);
      if (CLng(args[0]) != 0) {
        ++repaints_;
        Changed();
        if (device_) device_->LcdChanged();
      }
      return Empty{};
    case pad::kUnnamed186:
      if (args.empty()) Raise(err::kInvalidProcedureCall);
      if (device_) device_->SetInverse(CLng(args[0]) != 0);
      return Empty{};
    default:
      NoSuchMember();
  }
}

void ScrivexControl::SetVisible(bool v) {
  visible_ = v;
  if (widget_) widget_->setVisible(v);
}

}  // namespace plumeta::pad
