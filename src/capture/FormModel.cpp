/*
 * Implements a Form over a platform surface it creates and registers itself with, so the surface's
 * callbacks (clicks, ticks, resizes, activation, close) come back here, are filtered and are
 * passed to FormEvents. The surface holds pixels, while each geometry slot remembers the twips
 * last written so reads can return them while the pixels still match. loaded_ gates members
 * through Require; alive_ lets a method notice that a handler destroyed the model;
 * setting_geometry_ mutes the surface's resize reports during the model's own changes;
 * reported_width_ and reported_height_ limit OnResize to real size changes.
 */
#include "capture/FormModel.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace plumeta {

namespace {

// The caption as a reader sees it: "&" marks drop out, "&&" stays one "&".
String WithoutAccelerator(StringView caption) {
  // Example: "Sa&ve && E&xit" reads "Save & Exit"; a lone trailing "&" is dropped.
  String out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') out.push_back(caption[++i]);
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

enum class Geometry { kNone, kLeft, kTop, kWidth, kHeight };

Geometry GeometryOf(StringView property) {
  if (EqualsIgnoreCase(property, u"Left")) return Geometry::kLeft;
  if (EqualsIgnoreCase(property, u"Top")) return Geometry::kTop;
  if (EqualsIgnoreCase(property, u"Width")) return Geometry::kWidth;
  if (EqualsIgnoreCase(property, u"Height")) return Geometry::kHeight;
  return Geometry::kNone;
}

// Clears a flag when the scope ends, however it ends.
class FlagUp {
 public:
  // Sets the flag now and clears it on destruction, so an exception from the guarded call still
  // leaves it false.
  explicit FlagUp(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagUp() { flag_ = false; }
  FlagUp(const FlagUp&) = delete;
  FlagUp& operator=(const FlagUp&) = delete;

 private:
  bool& flag_;
};

}  // namespace

FormModel::FormModel(FormSurfaces& surfaces, const FormDesign& design, FormEvents& events)
    : surfaces_(surfaces), events_(&events), caption_(design.caption) {
  // The surface must exist before the controls are built, since Build calls it; passing *this
  // makes this model the receiver of the surface's callbacks.
  surface_ = surfaces_.CreateSurface(
      SurfaceStyle{design.caption, design.back_color, design.sizable, design.max_button, design.control_box},
      *this);

  // Resizing first makes each control's id its index in controls_, which FindId relies on.
  controls_.resize(design.controls.size());
  for (std::size_t i = 0; i < design.controls.size(); ++i) {
    controls_[i].id = static_cast<ControlId>(i);
    Build(controls_[i], design.controls[i]);
  }

  // Image boxes lie beneath the other controls and buttons above them all, as
  // the design expects (the close button overlaps the pad control).
  for (const Control& c : controls_) {
    if (c.design.kind == ControlKind::kImage) surface_->LowerControl(c.id);
    if (c.design.kind == ControlKind::kCommandButton) surface_->RaiseControl(c.id);
  }
  std::vector<const Control*> tab_order;
  for (const Control& c : controls_) {
    if (c.design.kind == ControlKind::kCommandButton && c.design.tab_index >= 0) tab_order.push_back(&c);
  }
  // A stable sort keeps control order among buttons that share a tab index; buttons with a
  // negative index are left out.
  std::stable_sort(tab_order.begin(), tab_order.end(), [](const Control* a, const Control* b) {
    return a->design.tab_index < b->design.tab_index;
  });
  if (tab_order.size() > 1) {
    std::vector<ControlId> ids;
    for (const Control* c : tab_order) ids.push_back(c->id);
    surface_->SetTabOrder(ids);
  }

  // The client area gets at least 1 pixel each way, even from a zero or tiny design size.
  const PixelRect client{static_cast<double>(TwipsToPixels(design.client_left, Tx(), false)),
                         static_cast<double>(TwipsToPixels(design.client_top, Ty(), false)),
                         static_cast<double>(std::max(1, TwipsToPixels(design.client_width, Tx(), true))),
                         static_cast<double>(std::max(1, TwipsToPixels(design.client_height, Ty(), true)))};
  {
    // The flag makes Resized ignore the surface's report of this first placement.
    const FlagUp setting(setting_geometry_);
    surface_->SetClientRect(client);
  }
  // Seeding the reported size with the size now shown saves the first OnResize for a later, real
  // change.
  reported_width_ = Width();
  reported_height_ = Height();
}

FormModel::~FormModel() {
  // Releasing alive_ first lets a method holding a weak copy see, after its handler returns, that
  // the model is gone.
  alive_.reset();
  // Ending only while loaded keeps a window already ended by an unload from being ended twice.
  if (loaded_) {
    loaded_ = false;
    surface_->End();
  }
}

void FormModel::Build(Control& c, const ControlDesign& d) {
  c.design = d;
  // The stored copy drops its hosted-object reference; only the surface is handed the object, from
  // `d`.
  c.design.hosted.reset();
  c.font_size = d.font_size;
  c.caption = d.caption;
  switch (d.kind) {
    case ControlKind::kTimer:
      // Timers stop here: they get no place, visibility or surface enablement, and their enabled
      // state lives in timer_enabled.
      c.interval = d.interval;
      c.timer_enabled = d.enabled;
      if (c.timer_enabled && c.interval > 0) surface_->StartTimer(c.id, c.interval);
      return;
    case ControlKind::kCommandButton: {
      ButtonLook look;
      look.caption = d.caption;
      look.accessible_name = d.accessible_name.empty() ? WithoutAccelerator(d.caption) : d.accessible_name;
      look.font_name = d.font_name;
      look.font_size = d.font_size;
      look.font_bold = d.font_bold;
      look.tool_tip = d.tool_tip;
      look.back_color = d.back_color;
      surface_->AddButton(c.id, d.name, look);
      break;
    }
    case ControlKind::kImage:
      surface_->AddImage(c.id, d.name, d.stretch);
      break;
    case ControlKind::kHosted:
      surface_->AddHostedView(c.id, d.name, d.hosted);
      break;
  }
  surface_->SetControlEnabled(c.id, d.enabled);
  const int left = TwipsToPixels(d.left, Tx(), false), top = TwipsToPixels(d.top, Ty(), false);
  const int width = TwipsToPixels(d.width, Tx(), true), height = TwipsToPixels(d.height, Ty(), true);
  c.rect = PixelRect{static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
                     static_cast<double>(height)};
  // Each slot pairs the twips asked for with the pixels they gave, so reads can return those twips
  // while the control keeps those pixels.
  c.left.Remember(d.left, left);
  c.top.Remember(d.top, top);
  c.width.Remember(d.width, width);
  c.height.Remember(d.height, height);
  surface_->PlaceControl(c.id, c.rect);
  surface_->SetControlVisible(c.id, d.visible);
}

void FormModel::Require() const {
  // This is the error every member but IsLoaded raises once the form is unloaded.
  if (!loaded_) Raise(err::kObjectNotSet);
}

FormModel::Control& FormModel::Find(StringView name) {
  Require();
  for (Control& c : controls_) {
    // Names compare without ASCII case and the first match in control order wins; no match raises
    // kNoSuchMember.
    if (EqualsIgnoreCase(c.design.name, name)) return c;
  }
  Raise(err::kNoSuchMember);
}

FormModel::Control* FormModel::FindId(ControlId id) {
  // Ids from the surface are range-checked here; a negative or too-large id gives null.
  if (id < 0 || static_cast<std::size_t>(id) >= controls_.size()) return nullptr;
  return &controls_[static_cast<std::size_t>(id)];
}

double FormModel::Tx() const { return surfaces_.TwipsPerPixelX(); }
double FormModel::Ty() const { return surfaces_.TwipsPerPixelY(); }

// --- Place and size

double FormModel::Left() {
  Require();
  // Outer left is client left less the left frame margin. Example: client at 108 px, margin 8 px,
  // 15 twips per pixel: 100 px, which reads as 1500 twips unless the remembered twips still match
  // those pixels.
  return left_.Read(surface_->ClientRect().left - surface_->Frame().left, Tx());
}

void FormModel::SetLeft(double twips) {
  Require();
  const int x = TwipsToPixels(twips, Tx(), false);
  left_.Remember(twips, x);
  PixelRect r = surface_->ClientRect();
  r.left = x + surface_->Frame().left;
  SetClientGeometry(r);
}

double FormModel::Top() {
  Require();
  return top_.Read(surface_->ClientRect().top - surface_->Frame().top, Ty());
}

void FormModel::SetTop(double twips) {
  Require();
  const int y = TwipsToPixels(twips, Ty(), false);
  top_.Remember(twips, y);
  PixelRect r = surface_->ClientRect();
  r.top = y + surface_->Frame().top;
  SetClientGeometry(r);
}

double FormModel::Width() {
  Require();
  const PixelMargins m = surface_->Frame();
  return width_.Read(surface_->ClientRect().width + m.left + m.right, Tx());
}

void FormModel::SetWidth(double twips) {
  Require();
  const PixelMargins m = surface_->Frame();
  const int outer = TwipsToPixels(twips, Tx(), true);
  width_.Remember(twips, outer);
  PixelRect r = surface_->ClientRect();
  // The client gets the outer width less both margins, never below 1 pixel. Example: 6000 twips at
  // 15 twips per pixel is 400 px; margins of 8 and 8 leave 384 px.
  r.width = std::max(1.0, outer - m.left - m.right);
  SetClientGeometry(r);
}

double FormModel::Height() {
  Require();
  const PixelMargins m = surface_->Frame();
  return height_.Read(surface_->ClientRect().height + m.top + m.bottom, Ty());
}

void FormModel::SetHeight(double twips) {
  Require();
  const PixelMargins m = surface_->Frame();
  const int outer = TwipsToPixels(twips, Ty(), true);
  height_.Remember(twips, outer);
  PixelRect r = surface_->ClientRect();
  r.height = std::max(1.0, outer - m.top - m.bottom);
  SetClientGeometry(r);
}

// The client size follows the outer size set last, less the frame, while the
// window still has the pixels that size gave it.
double FormModel::ScaleWidth() {
  Require();
  const PixelMargins m = surface_->Frame();
  const double frame = m.left + m.right, client = surface_->ClientRect().width;
  // If the remembered outer width still matches the window, the remembered twips less the frame in
  // twips are used, floored at 0; otherwise the client pixels are converted. Example: 6000 twips
  // remembered, 16 px of frame, 15 twips per pixel: 5760.
  if (width_.Holds(client + frame)) return std::max(0.0, Width() - frame * Tx());
  return client * Tx();
}

double FormModel::ScaleHeight() {
  Require();
  const PixelMargins m = surface_->Frame();
  const double frame = m.top + m.bottom, client = surface_->ClientRect().height;
  if (height_.Holds(client + frame)) return std::max(0.0, Height() - frame * Ty());
  return client * Ty();
}

void FormModel::SetClientGeometry(const PixelRect& rect) {
  // The surface call may run event handlers that destroy this model; the weak copy detects that,
  // and then no resize is reported.
  const std::weak_ptr<int> alive = alive_;
  {
    const FlagUp setting(setting_geometry_);
    surface_->SetClientRect(rect);
    if (alive.expired()) return;
  }
  // Reported once, after the flag is down, so one change made by the program raises at most one
  // OnResize.
  ReportResize();
}

void FormModel::ReportResize() {
  if (!loaded_) return;
  const double width = Width(), height = Height();
  // Sizes are compared in twips as Width and Height return them; an unchanged size raises nothing.
  if (width == reported_width_ && height == reported_height_) return;
  reported_width_ = width;
  reported_height_ = height;
  events_->OnResize();
}

WindowState FormModel::State() {
  Require();
  return surface_->State();
}

// --- The window as a whole

String FormModel::Caption() {
  Require();
  // The caption comes from the model's own copy, not from the surface.
  return caption_;
}

void FormModel::SetCaption(const String& caption) {
  Require();
  caption_ = caption;
  surface_->SetCaption(caption);
}

void FormModel::Show() {
  Require();
  surface_->Show();
}

void FormModel::Hide() {
  Require();
  surface_->Hide();
}

bool FormModel::Visible() {
  Require();
  return surface_->IsShown();
}

void FormModel::Refresh() {
  Require();
  surface_->Repaint();
}

void FormModel::SetTopmost(bool topmost, std::uint32_t flags) {
  Require();
  surface_->SetTopmost(topmost, flags);
}

void FormModel::BringToTop() {
  Require();
  surface_->BringToFront();
}

std::int32_t FormModel::Handle() {
  Require();
  return surface_->Handle();
}

bool FormModel::HasActiveControl() {
  Require();
  return surface_->HasActiveControl();
}

// --- Unloading

void FormModel::Unload() {
  Require();
  DoUnload(kUnloadFormCode);
}

void FormModel::DoUnload(std::int16_t reason) {
  const std::weak_ptr<int> alive = alive_;
  std::int16_t cancel = 0;
  // Any nonzero cancel from either handler keeps the form loaded; after each handler the model is
  // checked again, since a handler may destroy or unload it.
  events_->OnQueryUnload(cancel, reason);
  if (alive.expired() || !loaded_ || cancel != 0) return;
  events_->OnUnload(cancel);
  if (alive.expired() || !loaded_ || cancel != 0) return;
  // loaded_ drops before End, so callbacks the surface makes while ending are ignored.
  loaded_ = false;
  surface_->End();
}

// --- What the surface reports

void FormModel::Clicked(ControlId button) {
  if (!loaded_) return;
  const Control* c = FindId(button);
  // Unknown ids and non-buttons are ignored, as are disabled or hidden buttons, keeping
  // FormEvents' promise.
  if (c == nullptr || c->design.kind != ControlKind::kCommandButton) return;
  if (!surface_->ControlEnabled(c->id) || !surface_->ControlVisible(c->id)) return;
  // The name is copied so the view handed to OnClick stays valid even if the handler destroys the
  // model.
  const String name = c->design.name;
  events_->OnClick(name);
}

void FormModel::TimerTicked(ControlId timer) {
  if (!loaded_) return;
  const Control* c = FindId(timer);
  // A tick that arrives for a timer since disabled or given interval 0 is dropped.
  if (c == nullptr || c->design.kind != ControlKind::kTimer || !c->timer_enabled || c->interval <= 0) return;
  const String name = c->design.name;
  events_->OnTimer(name);
}

void FormModel::Resized() {
  // Changes the model makes itself are reported by SetClientGeometry once the surface call ends;
  // ReportResize checks loaded_.
  if (setting_geometry_) return;
  ReportResize();
}

void FormModel::StateChanged() {
  if (!loaded_) return;
  // Fires whether or not the outer size changed, and leaves the reported size as it was.
  events_->OnResize();
}

void FormModel::Activated() {
  if (!loaded_) return;
  events_->OnActivate();
}

void FormModel::CloseRequested() {
  if (!loaded_) return;
  // A close from the window manager goes through the same cancellable unload as Unload, with its
  // own reason.
  DoUnload(kUnloadFormControlMenu);
}

// --- Controls

std::vector<Form::ControlInfo> FormModel::Controls() {
  Require();
  std::vector<ControlInfo> out;
  for (const Control& c : controls_) {
    switch (c.design.kind) {
      case ControlKind::kCommandButton:
        out.push_back({c.design.name, u"CommandButton"});
        break;
      case ControlKind::kImage:
        out.push_back({c.design.name, u"Image"});
        break;
      case ControlKind::kTimer:
        out.push_back({c.design.name, u"Timer"});
        break;
      case ControlKind::kHosted:
        // Hosted controls report the type name given in the design.
        out.push_back({c.design.name, c.design.hosted_type_name});
        break;
    }
  }
  return out;
}

Variant FormModel::GetProperty(StringView control, StringView property) {
  Control& c = Find(control);
  // Timers are handled first and answer only Enabled (Boolean) and Interval (Long); geometry,
  // Visible and the rest raise kNoSuchMember.
  if (c.design.kind == ControlKind::kTimer) {
    if (EqualsIgnoreCase(property, u"Enabled")) return c.timer_enabled;
    if (EqualsIgnoreCase(property, u"Interval")) return c.interval;
    Raise(err::kNoSuchMember);
  }
  switch (GeometryOf(property)) {
    case Geometry::kLeft:
      return c.left.Read(c.rect.left, Tx());
    case Geometry::kTop:
      return c.top.Read(c.rect.top, Ty());
    case Geometry::kWidth:
      return c.width.Read(c.rect.width, Tx());
    case Geometry::kHeight:
      return c.height.Read(c.rect.height, Ty());
    case Geometry::kNone:
      break;
  }
  // Visible and Enabled are asked of the surface rather than kept in the model.
  if (EqualsIgnoreCase(property, u"Visible")) return surface_->ControlVisible(c.id);
  if (EqualsIgnoreCase(property, u"Enabled")) return surface_->ControlEnabled(c.id);
  if (c.design.kind == ControlKind::kCommandButton) {
    // FontSize reads back as a Single from the model's copy.
    if (EqualsIgnoreCase(property, u"FontSize")) return c.font_size;
    if (EqualsIgnoreCase(property, u"Caption")) return c.caption;
  }
  Raise(err::kNoSuchMember);
}

void FormModel::SetProperty(StringView control, StringView property, const Variant& value) {
  Control& c = Find(control);
  if (c.design.kind == ControlKind::kTimer) {
    SetTimerProperty(c, property, value);
    return;
  }
  const Geometry geometry = GeometryOf(property);
  if (geometry != Geometry::kNone) {
    const double twips = CDbl(value);
    // Left and Width convert with the horizontal scale, Top and Height with the vertical; the size
    // flag is passed for Width and Height.
    const bool horizontal = geometry == Geometry::kLeft || geometry == Geometry::kWidth;
    const bool size = geometry == Geometry::kWidth || geometry == Geometry::kHeight;
    const int pixels = TwipsToPixels(twips, horizontal ? Tx() : Ty(), size);
    switch (geometry) {
      case Geometry::kLeft:
        c.rect.left = pixels;
        c.left.Remember(twips, pixels);
        break;
      case Geometry::kTop:
        c.rect.top = pixels;
        c.top.Remember(twips, pixels);
        break;
      case Geometry::kWidth:
        c.rect.width = pixels;
        c.width.Remember(twips, pixels);
        break;
      case Geometry::kHeight:
      // kNone cannot reach here; it shares this branch so the switch covers every value.
      case Geometry::kNone:
        c.rect.height = pixels;
        c.height.Remember(twips, pixels);
        break;
    }
    // The whole rectangle is sent, so the other three sides keep their last values.
    surface_->PlaceControl(c.id, c.rect);
    return;
  }
  if (EqualsIgnoreCase(property, u"Visible")) {
    surface_->SetControlVisible(c.id, CBool(value));
    return;
  }
  if (EqualsIgnoreCase(property, u"Enabled")) {
    surface_->SetControlEnabled(c.id, CBool(value));
    return;
  }
  if (c.design.kind == ControlKind::kCommandButton) {
    if (EqualsIgnoreCase(property, u"FontSize")) {
      const float points = CSng(value);
      // Written negated so NaN fails too; the check runs before any state changes.
      if (!(points > 0 && points <= kMaxFontSize)) Raise(err::kInvalidPropertyValue);
      c.font_size = points;
      surface_->SetButtonFontSize(c.id, points);
      return;
    }
    if (EqualsIgnoreCase(property, u"Caption")) {
      c.caption = CStr(value);
      surface_->SetButtonText(c.id, c.caption);
      return;
    }
  }
  Raise(err::kNoSuchMember);
}

void FormModel::SetTimerProperty(Control& c, StringView property, const Variant& value) {
  if (EqualsIgnoreCase(property, u"Enabled")) {
    c.timer_enabled = CBool(value);
  } else if (EqualsIgnoreCase(property, u"Interval")) {
    const std::int32_t ms = CLng(value);
    // Out-of-range values raise before the timer is touched. Example: 70000 raises; 0 is kept but
    // stops the timer.
    if (ms < 0 || ms > kMaxTimerInterval) Raise(err::kInvalidPropertyValue);
    c.interval = ms;
  } else {
    Raise(err::kNoSuchMember);
  }
  // Enabling (or a new interval) starts the count afresh; an interval of 0 never fires.
  if (c.timer_enabled && c.interval > 0) {
    surface_->StartTimer(c.id, c.interval);
  } else {
    // Disabling, or an interval of 0, stops the surface timer.
    surface_->StopTimer(c.id);
  }
}

void FormModel::SetPicture(StringView control, std::shared_ptr<Picture> picture) {
  Control& c = Find(control);
  // Only image controls take a picture; null is passed on, which removes it.
  if (c.design.kind != ControlKind::kImage) Raise(err::kNoSuchMember);
  surface_->SetPicture(c.id, std::move(picture));
}

}  // namespace plumeta
