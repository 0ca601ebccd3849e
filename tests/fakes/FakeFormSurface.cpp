/*
 * Implements the fake window: each FormSurface primitive appends a text record and updates a small
 * state in memory (controls and timers keyed by id, the client rectangle, the shown and ended
 * flags), while the test-driven methods call FormSurfaceEvents the way a window system would.
 * Every callback goes through Report, which drops it once the surface has ended and tells the
 * caller whether a handler destroyed the surface. Timers run on a private millisecond clock, now_,
 * which only Advance moves. Each surface adds itself to its owning FakeFormSurfaces when built and
 * removes itself when destroyed.
 */
#include "fakes/FakeFormSurface.h"

#include <algorithm>

#include "automation/Conversions.h"

namespace plumeta::fakes {

namespace {
std::string Number(double v) { return ToUtf8(CStr(v)); }
std::string Id(ControlId id) { return std::to_string(id); }
std::string Flag(bool b) { return b ? "True" : "False"; }
// Prints left,top,width,height, e.g. "10,10,80,30".
std::string Rect(const PixelRect& r) {
  return Number(r.left) + "," + Number(r.top) + "," + Number(r.width) + "," + Number(r.height);
}
}  // namespace

FakeFormSurface::FakeFormSurface(FakeFormSurfaces& owner, const SurfaceStyle& style,
                                 FormSurfaceEvents& events)
    : owner_(owner), style_(style), events_(&events), handle_(owner.next_handle_++) {
  // The frame splits the twip frame into pixels: with 120 x 405 twips at 15 twips a pixel, side =
  // 120/2/15 = 4, bottom = 60/15 = 4 and top = (405-60)/15 = 23, so the frame totals 8 x 27
  // pixels.
  const FakeScreen& s = owner.screen_;
  const double side = s.frame_width / 2 / s.twips_per_pixel_x;
  const double top = (s.frame_height - s.frame_width / 2) / s.twips_per_pixel_y;
  const double bottom = s.frame_width / 2 / s.twips_per_pixel_y;
  frame_ = PixelMargins{side, top, side, bottom};
  owner_.surfaces_.push_back(this);
}

FakeFormSurface::~FakeFormSurface() {
  // Expires the weak copies held by any Report still on the stack, so it knows this object is gone
  // once the handler returns.
  alive_.reset();
  auto& all = owner_.surfaces_;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void FakeFormSurface::Record(std::string text) { records_.push_back(std::move(text)); }

FakeFormSurface::Control* FakeFormSurface::Find(ControlId id) {
  auto c = controls_.find(id);
  return c == controls_.end() ? nullptr : &c->second;
}

const FakeFormSurface::Control* FakeFormSurface::Find(ControlId id) const {
  auto c = controls_.find(id);
  return c == controls_.end() ? nullptr : &c->second;
}

template <class F>
bool FakeFormSurface::Report(F&& call) {
  // An ended surface delivers nothing, yet counts as still alive, so callers carry on without
  // touching events.
  if (ended_) return true;
  // The weak copy is taken before the call because the handler may unload the form and delete this
  // surface; once it has expired, the caller must not touch any member.
  const std::weak_ptr<int> alive = alive_;
  call();
  return !alive.expired();
}

// --- What the test does

void FakeFormSurface::Click(ControlId button) {
  // Unknown ids are ignored, but the enabled and visible flags are not checked, so a click on a
  // disabled button still reaches the events.
  if (Find(button) == nullptr) return;
  Report([&] { events_->Clicked(button); });
}

bool FakeFormSurface::Tick(ControlId timer) {
  auto t = timers_.find(timer);
  if (ended_ || t == timers_.end() || !t->second.started) return false;
  // Restarts the count from the current clock, so the next Advance fires this timer a full
  // interval later.
  t->second.due = now_ + t->second.interval;
  Report([&] { events_->TimerTicked(timer); });
  return true;
}

void FakeFormSurface::Advance(std::int64_t ms) {
  const std::weak_ptr<int> alive = alive_;
  const std::int64_t end = now_ + ms;
  // Each pass fires the started timer with the earliest due time within the window; ties go to the
  // lowest id through map order. With timer A at 100 ms and B at 250 ms, Advance(300) fires A, A,
  // B, A at 100, 200, 250 and 300.
  while (!ended_) {
    auto next = timers_.end();
    for (auto t = timers_.begin(); t != timers_.end(); ++t) {
      if (!t->second.started || t->second.due > end) continue;
      if (next == timers_.end() || t->second.due < next->second.due) next = t;
    }
    if (next == timers_.end()) break;
    now_ = std::max(now_, next->second.due);
    // StartTimer leaves a timer stopped when its interval is zero or less, so a positive interval
    // here moves the due time forward and the loop ends.
    next->second.due = now_ + next->second.interval;
    const ControlId id = next->first;
    // Returns at once if a handler destroyed the surface, because no member can be touched after
    // that.
    if (!Report([&] { events_->TimerTicked(id); })) return;
  }
  // The clock reaches the end of the window even when no timer fired or the surface ended part
  // way.
  now_ = std::max(now_, end);
}

void FakeFormSurface::RequestClose() {
  Report([&] { events_->CloseRequested(); });
}

void FakeFormSurface::Activate() {
  Report([&] { events_->Activated(); });
}

void FakeFormSurface::UserResize(double outer_width, double outer_height) {
  if (ended_) return;
  // Converts the outer size to a client size, at least 1 pixel: an outer 308 x 227 with the
  // 4/23/4/4 frame gives a 300 x 200 client.
  const double width = std::max(1.0, outer_width - frame_.left - frame_.right);
  const double height = std::max(1.0, outer_height - frame_.top - frame_.bottom);
  const bool changed = width != client_.width || height != client_.height;
  client_.width = width;
  client_.height = height;
  // Reports only a real change, unlike SetState, which reports even an unchanged state.
  if (changed) Report([&] { events_->Resized(); });
}

void FakeFormSurface::SetState(WindowState state) {
  if (ended_) return;
  state_ = state;
  Report([&] { events_->StateChanged(); });
}

void FakeFormSurface::Focus(ControlId control) {
  // The flag is never cleared, so HasActiveControl stays true after any focus on a known control.
  if (Find(control) != nullptr) has_focus_control_ = true;
}

std::shared_ptr<Picture> FakeFormSurface::PictureOf(ControlId control) const {
  const Control* c = Find(control);
  return c == nullptr ? nullptr : c->picture;
}

ObjectRef FakeFormSurface::HostedOf(ControlId control) const {
  const Control* c = Find(control);
  return c == nullptr ? nullptr : c->hosted;
}

PixelRect FakeFormSurface::PlaceOf(ControlId control) const {
  const Control* c = Find(control);
  return c == nullptr ? PixelRect{} : c->place;
}

bool FakeFormSurface::TimerStarted(ControlId timer) const {
  auto t = timers_.find(timer);
  return t != timers_.end() && t->second.started;
}

// --- FormSurface

void FakeFormSurface::AddButton(ControlId id, StringView name, const ButtonLook& look) {
  Record("AddButton(" + Id(id) + "," + ToUtf8(name) + ",\"" + ToUtf8(look.caption) + "\")");
  // Indexing creates the control with defaults (visible, enabled); adding an id again keeps its
  // state and renames it.
  controls_[id].name = String(name);
}

void FakeFormSurface::AddImage(ControlId id, StringView name, bool stretch) {
  Record("AddImage(" + Id(id) + "," + ToUtf8(name) + "," + Flag(stretch) + ")");
  controls_[id].name = String(name);
}

void FakeFormSurface::AddHostedView(ControlId id, StringView name, const ObjectRef& hosted) {
  Record("AddHostedView(" + Id(id) + "," + ToUtf8(name) + ")");
  controls_[id].name = String(name);
  controls_[id].hosted = hosted;
}

void FakeFormSurface::SetTabOrder(const std::vector<ControlId>& order) {
  std::string text = "TabOrder(";
  for (std::size_t i = 0; i < order.size(); ++i) text += (i ? "," : "") + Id(order[i]);
  Record(text + ")");
}

void FakeFormSurface::RaiseControl(ControlId id) { Record("Raise(" + Id(id) + ")"); }

void FakeFormSurface::LowerControl(ControlId id) { Record("Lower(" + Id(id) + ")"); }

void FakeFormSurface::PlaceControl(ControlId id, const PixelRect& rect) {
  Record("Place(" + Id(id) + "," + Rect(rect) + ")");
  // The call is always recorded, but the state changes only for a control that was added.
  if (Control* c = Find(id)) c->place = rect;
}

void FakeFormSurface::SetControlVisible(ControlId id, bool visible) {
  Record("Visible(" + Id(id) + "," + Flag(visible) + ")");
  if (Control* c = Find(id)) c->visible = visible;
}

bool FakeFormSurface::ControlVisible(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && c->visible;
}

void FakeFormSurface::SetControlEnabled(ControlId id, bool enabled) {
  Record("Enabled(" + Id(id) + "," + Flag(enabled) + ")");
  if (Control* c = Find(id)) c->enabled = enabled;
}

bool FakeFormSurface::ControlEnabled(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && c->enabled;
}

void FakeFormSurface::SetButtonText(ControlId id, const String& caption) {
  Record("Text(" + Id(id) + ",\"" + ToUtf8(caption) + "\")");
}

void FakeFormSurface::SetButtonFontSize(ControlId id, float points) {
  Record("FontSize(" + Id(id) + "," + ToUtf8(CStr(points)) + ")");
}

void FakeFormSurface::SetPicture(ControlId id, std::shared_ptr<Picture> picture) {
  Record("Picture(" + Id(id) + "," + (picture ? "picture" : "Nothing") + ")");
  if (Control* c = Find(id)) c->picture = std::move(picture);
}

void FakeFormSurface::StartTimer(ControlId id, std::int32_t interval_ms) {
  Record("StartTimer(" + Id(id) + "," + std::to_string(interval_ms) + ")");
  // Recorded even after End, while the timer itself is left alone.
  if (ended_) return;
  Timer& t = timers_[id];
  // A restart sets the due time afresh from the current clock; an interval of zero or less leaves
  // the timer stopped.
  t.started = interval_ms > 0;
  t.interval = interval_ms;
  t.due = now_ + interval_ms;
}

void FakeFormSurface::StopTimer(ControlId id) {
  Record("StopTimer(" + Id(id) + ")");
  auto t = timers_.find(id);
  if (t != timers_.end()) t->second.started = false;
}

void FakeFormSurface::SetCaption(const String& caption) { Record("Caption(\"" + ToUtf8(caption) + "\")"); }

void FakeFormSurface::SetClientRect(const PixelRect& rect) {
  Record("Client(" + Rect(rect) + ")");
  if (ended_) return;
  const FakeScreen& s = owner_.screen_;
  client_ = rect;
  // The client keeps the asked left and top, and the size is clamped to at least 1 pixel, then to
  // what fits the outer maximum. With max_outer_width 4800 twips (320 px) and an 8-pixel frame, a
  // request for 400 pixels becomes 312 and Resized is reported; a size within the limit reports
  // nothing.
  client_.width = std::max(1.0, client_.width);
  client_.height = std::max(1.0, client_.height);
  bool limited = false;
  const double max_width = s.max_outer_width / s.twips_per_pixel_x;
  const double max_height = s.max_outer_height / s.twips_per_pixel_y;
  if (max_width > 0 && client_.width + frame_.left + frame_.right > max_width) {
    client_.width = max_width - frame_.left - frame_.right;
    limited = true;
  }
  if (max_height > 0 && client_.height + frame_.top + frame_.bottom > max_height) {
    client_.height = max_height - frame_.top - frame_.bottom;
    limited = true;
  }
  if (limited) Report([&] { events_->Resized(); });
}

void FakeFormSurface::Show() {
  Record("Show");
  // Show after End is recorded but leaves the window hidden.
  if (!ended_) shown_ = true;
}

void FakeFormSurface::Hide() {
  Record("Hide");
  shown_ = false;
}

void FakeFormSurface::Repaint() { Record("Repaint"); }

void FakeFormSurface::SetTopmost(bool topmost, std::uint32_t flags) {
  Record("Topmost(" + Flag(topmost) + "," + std::to_string(flags) + ")");
}

void FakeFormSurface::BringToFront() { Record("BringToFront"); }

void FakeFormSurface::End() {
  // Idempotent: End is recorded once, and stopping every timer keeps Tick and Advance from firing
  // afterwards.
  if (ended_) return;
  Record("End");
  ended_ = true;
  shown_ = false;
  for (auto& [id, t] : timers_) t.started = false;
}

std::unique_ptr<FormSurface> FakeFormSurfaces::CreateSurface(const SurfaceStyle& style,
                                                             FormSurfaceEvents& events) {
  // The surface registers itself with this owner in its constructor; the returned pointer decides
  // how long it lives.
  return std::make_unique<FakeFormSurface>(*this, style, events);
}

}  // namespace plumeta::fakes
