#include "fakes/FakeFormToolkit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumeta::fakes {

namespace {
std::string Utf8(StringView s) { return ToUtf8(s); }

String TypeNameOf(const ControlDesign& d) {
  switch (d.kind) {
    case ControlKind::kCommandButton:
      return u"CommandButton";
    case ControlKind::kImage:
      return u"Image";
    case ControlKind::kTimer:
      return u"Timer";
    case ControlKind::kHosted:
      return d.hosted_type_name;
  }
  return String();
}

std::string ValueText(const Variant& v) {
  if (std::holds_alternative<String>(v)) return "\"" + ToUtf8(std::get<String>(v)) + "\"";
  return ToUtf8(CStr(v));
}
}  // namespace

FakeForm::FakeForm(FakeFormToolkit& toolkit, const FormDesign& design, FormEvents& events)
    : toolkit_(toolkit), design_(design), events_(&events), handle_(toolkit.next_handle_++) {
  frame_width_ = toolkit.frame_width;
  frame_height_ = toolkit.frame_height;
  caption_ = design.caption;
  left_ = design.client_left - frame_width_ / 2;
  top_ = design.client_top - (frame_height_ - frame_width_ / 2);
  width_ = design.client_width + frame_width_;
  height_ = design.client_height + frame_height_;
  for (const ControlDesign& d : design.controls) {
    Control c{d, {}, nullptr, 0};
    c.props[u"Left"] = d.left;
    c.props[u"Top"] = d.top;
    c.props[u"Width"] = d.width;
    c.props[u"Height"] = d.height;
    c.props[u"Visible"] = d.visible;
    c.props[u"Enabled"] = d.kind == ControlKind::kTimer ? false : d.enabled;
    if (d.kind == ControlKind::kCommandButton) {
      c.props[u"FontSize"] = d.font_size;
      c.props[u"Caption"] = d.caption;
    }
    if (d.kind == ControlKind::kTimer) {
      c.props[u"Interval"] = d.interval;
      c.props[u"Enabled"] = d.enabled;
      c.due = d.interval;
    }
    controls_.push_back(std::move(c));
  }
  toolkit_.forms_.push_back(this);
}

FakeForm::~FakeForm() {
  auto& forms = toolkit_.forms_;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void FakeForm::Record(std::string text) {
  if (toolkit_.on_record) toolkit_.on_record(text);
  records_.push_back(std::move(text));
}

void FakeForm::Require() const {
  if (!loaded_) Raise(err::kObjectNotSet);
}

FakeForm::Control& FakeForm::Find(StringView name) {
  Require();
  for (Control& c : controls_) {
    if (EqualsIgnoreCase(c.design.name, name)) return c;
  }
  Raise(err::kNoSuchMember);
}

const FakeForm::Control* FakeForm::FindConst(StringView name) const {
  for (const Control& c : controls_) {
    if (EqualsIgnoreCase(c.design.name, name)) return &c;
  }
  return nullptr;
}

bool FakeForm::Click(StringView button) {
  if (!loaded_) return false;
  const Control* c = FindConst(button);
  if (c == nullptr || c->design.kind != ControlKind::kCommandButton) return false;
  if (!CBool(c->props.at(u"Enabled")) || !CBool(c->props.at(u"Visible"))) return false;
  events_->OnClick(c->design.name);
  return true;
}

bool FakeForm::FireTimer(StringView timer) {
  if (!loaded_) return false;
  Control* c = nullptr;
  for (Control& k : controls_) {
    if (EqualsIgnoreCase(k.design.name, timer)) c = &k;
  }
  if (c == nullptr || c->design.kind != ControlKind::kTimer || !CBool(c->props[u"Enabled"])) return false;
  c->due = now_ + CLng(c->props[u"Interval"]);
  const String name = c->design.name;
  events_->OnTimer(name);
  return true;
}

void FakeForm::Advance(std::int64_t ms) {
  const std::weak_ptr<int> alive = alive_;
  const std::int64_t end = now_ + ms;
  while (!alive.expired() && loaded_) {
    Control* next = nullptr;
    for (Control& c : controls_) {
      if (c.design.kind != ControlKind::kTimer || !CBool(c.props[u"Enabled"])) continue;
      if (CLng(c.props[u"Interval"]) <= 0) continue;
      if (c.due <= end && (next == nullptr || c.due < next->due)) next = &c;
    }
    if (next == nullptr) break;
    now_ = std::max(now_, next->due);
    next->due = now_ + CLng(next->props[u"Interval"]);
    const String name = next->design.name;
    events_->OnTimer(name);
  }
  if (!alive.expired()) now_ = std::max(now_, end);
}

void FakeForm::CloseBox() {
  if (!loaded_) return;
  DoUnload(kUnloadFormControlMenu);
}

void FakeForm::Activate() {
  if (!loaded_) return;
  events_->OnActivate();
}

void FakeForm::UserResize(double width, double height) {
  if (!loaded_) return;
  const bool changed = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  Record("User.Size=" + Utf8(CStr(width)) + "x" + Utf8(CStr(height)));
  if (changed) Resized();
}

void FakeForm::SetState(WindowState state) {
  state_ = state;
  if (loaded_) Resized();
}

void FakeForm::Focus(StringView control) {
  (void)FindConst(control);
  has_focus_control_ = true;
}

Variant FakeForm::Property(StringView control, StringView property) const {
  const Control* c = FindConst(control);
  if (c == nullptr) return Empty{};
  auto p = c->props.find(String(property));
  return p == c->props.end() ? Variant(Empty{}) : p->second;
}

std::shared_ptr<Picture> FakeForm::PictureOf(StringView control) const {
  const Control* c = FindConst(control);
  return c == nullptr ? nullptr : c->picture;
}

bool FakeForm::TimerEnabled(StringView timer) const {
  const Control* c = FindConst(timer);
  return c != nullptr && CBool(c->props.at(u"Enabled"));
}

double FakeForm::Left() {
  Require();
  return left_;
}
void FakeForm::SetLeft(double twips) {
  Require();
  Record("Form.Left=" + Utf8(CStr(twips)));
  CheckTwips(twips, false);
  left_ = twips;
}
double FakeForm::Top() {
  Require();
  return top_;
}
void FakeForm::SetTop(double twips) {
  Require();
  Record("Form.Top=" + Utf8(CStr(twips)));
  CheckTwips(twips, false);
  top_ = twips;
}
double FakeForm::Width() {
  Require();
  return width_;
}
void FakeForm::SetWidth(double twips) {
  Require();
  Record("Form.Width=" + Utf8(CStr(twips)));
  CheckTwips(twips, true);
  SetOuter(width_, twips, toolkit_.max_outer_width);
}
double FakeForm::Height() {
  Require();
  return height_;
}
void FakeForm::SetHeight(double twips) {
  Require();
  Record("Form.Height=" + Utf8(CStr(twips)));
  CheckTwips(twips, true);
  SetOuter(height_, twips, toolkit_.max_outer_height);
}

void FakeForm::CheckTwips(double twips, bool size) const {
  const double limit = kMaxFormPixels * std::max(toolkit_.twips_per_pixel_x, toolkit_.twips_per_pixel_y);
  if (!std::isfinite(twips) || std::fabs(twips) > limit || (size && twips < 0))
    Raise(err::kInvalidPropertyValue);
}

void FakeForm::SetOuter(double& slot, double twips, double limit) {
  if (limit > 0 && twips > limit) {
    slot = limit;
    Resized();
    return;
  }
  const bool changed = twips != slot;
  slot = twips;
  if (changed) Resized();
}
double FakeForm::ScaleWidth() {
  Require();
  return std::max(0.0, width_ - frame_width_);
}
double FakeForm::ScaleHeight() {
  Require();
  return std::max(0.0, height_ - frame_height_);
}
WindowState FakeForm::State() {
  Require();
  return state_;
}
String FakeForm::Caption() {
  Require();
  return caption_;
}
void FakeForm::SetCaption(const String& caption) {
  Require();
  Record("Form.Caption=\"" + Utf8(caption) + "\"");
  caption_ = caption;
}
void FakeForm::Show() {
  Require();
  Record("Show");
  visible_ = true;
}
void FakeForm::Hide() {
  Require();
  Record("Hide");
  visible_ = false;
}
bool FakeForm::Visible() {
  Require();
  return visible_;
}
void FakeForm::Refresh() {
  Require();
  Record("Refresh");
}
void FakeForm::SetTopmost(bool topmost, std::uint32_t flags) {
  Require();
  Record(std::string("SetTopmost(") + (topmost ? "True" : "False") + "," + std::to_string(flags) + ")");
}
void FakeForm::BringToTop() {
  Require();
  Record("BringToTop");
}
std::int32_t FakeForm::Handle() {
  Require();
  return handle_;
}
bool FakeForm::HasActiveControl() {
  Require();
  return has_focus_control_;
}
void FakeForm::Unload() {
  Require();
  DoUnload(kUnloadFormCode);
}

void FakeForm::DoUnload(std::int16_t reason) {
  Record("Unload(" + std::to_string(reason) + ")");
  const std::weak_ptr<int> alive = alive_;
  std::int16_t cancel = 0;
  events_->OnQueryUnload(cancel, reason);
  if (alive.expired() || !loaded_) return;
  cancel = 0;
  events_->OnUnload(cancel);
  if (alive.expired()) return;
  loaded_ = false;
  visible_ = false;
}

std::vector<Form::ControlInfo> FakeForm::Controls() {
  Require();
  std::vector<ControlInfo> out;
  for (const Control& c : controls_) out.push_back({c.design.name, TypeNameOf(c.design)});
  return out;
}

Variant FakeForm::GetProperty(StringView control, StringView property) {
  Control& c = Find(control);
  auto p = c.props.find(String(property));
  if (p == c.props.end()) Raise(err::kNoSuchMember);
  return p->second;
}

void FakeForm::SetProperty(StringView control, StringView property, const Variant& value) {
  Control& c = Find(control);
  const std::string key = Utf8(c.design.name) + "." + Utf8(property);
  Record(key + "=" + ValueText(value));
  if (std::find(refuse.begin(), refuse.end(), key) != refuse.end()) Raise(err::kInvalidPropertyValue);
  auto p = c.props.find(String(property));
  if (p == c.props.end()) Raise(err::kNoSuchMember);
  if (property == u"Left" || property == u"Top" || property == u"Width" || property == u"Height") {
    const double d = CDbl(value);
    CheckTwips(d, property == u"Width" || property == u"Height");
    p->second = d;
  } else if (property == u"FontSize") {
    const float points = CSng(value);
    if (!(points > 0 && points <= kMaxFontSize)) Raise(err::kInvalidPropertyValue);
    p->second = points;
  } else if (property == u"Visible") {
    p->second = CBool(value);
  } else if (property == u"Enabled") {
    const bool on = CBool(value);
    p->second = on;
    if (on && c.design.kind == ControlKind::kTimer) c.due = now_ + CLng(c.props[u"Interval"]);
  } else if (property == u"Interval") {
    const std::int32_t ms = CLng(value);
    if (ms < 0 || ms > kMaxTimerInterval) Raise(err::kInvalidPropertyValue);
    p->second = ms;
    c.due = now_ + ms;
  } else {
    p->second = value;
  }
}

void FakeForm::SetPicture(StringView control, std::shared_ptr<Picture> picture) {
  Control& c = Find(control);
  Record(Utf8(c.design.name) + ".Picture=" + (picture ? "picture" : "Nothing"));
  c.picture = std::move(picture);
}

void FakeForm::Resized() { events_->OnResize(); }

std::unique_ptr<Form> FakeFormToolkit::CreateForm(const FormDesign& design, FormEvents& events) {
  if (create_error != 0) Raise(create_error);
  return std::make_unique<FakeForm>(*this, design, events);
}

}  // namespace plumeta::fakes
