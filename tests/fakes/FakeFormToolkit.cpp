/*
 * Wraps the program's real FormModel, built on the toolkit's fake surfaces, and stands between it
 * and the program's FormEvents: the model gets this object as its events, and clicks and timers
 * are counted before they are passed on. Each Form setter checks the form is still loaded, records
 * a line (also given to on_record), then hands the change to the model, so a change the model
 * refuses or fails on is still in the records. Test actions map a control name to its index in the
 * design and drive the FakeFormSurface the model draws on.
 */
#include "fakes/FakeFormToolkit.h"

#include <algorithm>

namespace plumeta::fakes {

namespace {
std::string Utf8(StringView s) { return ToUtf8(s); }

std::string ValueText(const Variant& v) {
  // Strings are quoted and other values go through CStr, so a string "Go" records as "Go" in
  // quotes.
  if (std::holds_alternative<String>(v)) return "\"" + ToUtf8(std::get<String>(v)) + "\"";
  return ToUtf8(CStr(v));
}
}  // namespace

FakeForm::FakeForm(FakeFormToolkit& toolkit, const FormDesign& design, FormEvents& events)
    : toolkit_(toolkit),
      design_(design),
      events_(&events),
      frame_width_(toolkit.frame_width),
      frame_height_(toolkit.frame_height) {
  // The private FormEvents base can be bound here inside a member; the model reports to this
  // object rather than straight to the program.
  FormEvents& proxy = *this;
  model_ = std::make_unique<FormModel>(toolkit.surfaces_, design, proxy);
  // The model's surface comes from the toolkit's FakeFormSurfaces, which only make
  // FakeFormSurface, so the reference cast holds.
  surface_ = &dynamic_cast<FakeFormSurface&>(model_->Surface());
  toolkit_.forms_.push_back(this);
}

FakeForm::~FakeForm() {
  auto& forms = toolkit_.forms_;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void FakeForm::Record(std::string text) {
  // The listener sees the text before it is moved into the records.
  if (toolkit_.on_record) toolkit_.on_record(text);
  records_.push_back(std::move(text));
}

void FakeForm::Require() const {
  if (!model_->IsLoaded()) Raise(err::kObjectNotSet);
}

// Control ids are design indices, matched without regard to case; the first match wins and -1
// means no such control.
ControlId FakeForm::IdOf(StringView control) const {
  for (std::size_t i = 0; i < design_.controls.size(); ++i) {
    if (EqualsIgnoreCase(design_.controls[i].name, control)) return static_cast<ControlId>(i);
  }
  return -1;
}

void FakeForm::OnClick(StringView control) {
  // Counted before forwarding, so a handler that unloads and destroys this form is still counted.
  ++*delivered_;
  events_->OnClick(control);
}

void FakeForm::OnTimer(StringView timer) {
  ++*delivered_;
  events_->OnTimer(timer);
}

// --- What the test does

bool FakeForm::Click(StringView button) {
  const ControlId id = IdOf(button);
  if (!model_->IsLoaded() || id < 0) return false;
  // The shared counter is copied to a local, so it outlives this object if the click unloads the
  // form; a change in the count means the click reached the events.
  const auto delivered = delivered_;
  const std::int64_t before = *delivered;
  surface_->Click(id);
  return *delivered != before;
}

bool FakeForm::FireTimer(StringView timer) {
  const ControlId id = IdOf(timer);
  if (!model_->IsLoaded() || id < 0) return false;
  const auto delivered = delivered_;
  const std::int64_t before = *delivered;
  // Tick does nothing for a stopped timer, so the count stays the same and the result is false.
  surface_->Tick(id);
  return *delivered != before;
}

void FakeForm::Advance(std::int64_t ms) { surface_->Advance(ms); }

void FakeForm::CloseBox() {
  if (!model_->IsLoaded()) return;
  // Recorded before the close request; whether the form actually unloads is left to the program's
  // handlers.
  Record("Unload(" + std::to_string(kUnloadFormControlMenu) + ")");
  surface_->RequestClose();
}

void FakeForm::Activate() {
  if (model_->IsLoaded()) surface_->Activate();
}

void FakeForm::UserResize(double width, double height) {
  if (!model_->IsLoaded()) return;
  Record("User.Size=" + Utf8(CStr(width)) + "x" + Utf8(CStr(height)));
  // Twips become surface pixels: 4620 x 3405 twips at 15 twips a pixel is 308 x 227.
  surface_->UserResize(width / toolkit_.twips_per_pixel_x, height / toolkit_.twips_per_pixel_y);
}

void FakeForm::SetState(WindowState state) { surface_->SetState(state); }

void FakeForm::Focus(StringView control) {
  const ControlId id = IdOf(control);
  if (id >= 0) surface_->Focus(id);
}

// --- What the test reads

Variant FakeForm::Property(StringView control, StringView property) const {
  try {
    return model_->GetProperty(control, property);
  } catch (const AutomationError&) {
    return Empty{};
  }
}

std::shared_ptr<Picture> FakeForm::PictureOf(StringView control) const {
  const ControlId id = IdOf(control);
  return id < 0 ? nullptr : surface_->PictureOf(id);
}

bool FakeForm::TimerEnabled(StringView timer) const {
  const Variant enabled = Property(timer, u"Enabled");
  // Only a bool true counts as enabled; Empty or any non-bool value reads as false.
  return std::holds_alternative<bool>(enabled) && std::get<bool>(enabled);
}

// --- Form: recorded, then passed on

void FakeForm::SetLeft(double twips) {
  // Require comes before Record, so calls on an unloaded form raise without leaving a record.
  Require();
  Record("Form.Left=" + Utf8(CStr(twips)));
  model_->SetLeft(twips);
}

void FakeForm::SetTop(double twips) {
  Require();
  Record("Form.Top=" + Utf8(CStr(twips)));
  model_->SetTop(twips);
}

void FakeForm::SetWidth(double twips) {
  Require();
  Record("Form.Width=" + Utf8(CStr(twips)));
  model_->SetWidth(twips);
}

void FakeForm::SetHeight(double twips) {
  Require();
  Record("Form.Height=" + Utf8(CStr(twips)));
  model_->SetHeight(twips);
}

void FakeForm::SetCaption(const String& caption) {
  Require();
  Record("Form.Caption=\"" + Utf8(caption) + "\"");
  model_->SetCaption(caption);
}

void FakeForm::Show() {
  Require();
  Record("Show");
  model_->Show();
}

void FakeForm::Hide() {
  Require();
  Record("Hide");
  model_->Hide();
}

void FakeForm::Refresh() {
  Require();
  Record("Refresh");
  model_->Refresh();
}

void FakeForm::SetTopmost(bool topmost, std::uint32_t flags) {
  Require();
  Record(std::string("SetTopmost(") + (topmost ? "True" : "False") + "," + std::to_string(flags) + ")");
  model_->SetTopmost(topmost, flags);
}

void FakeForm::BringToTop() {
  Require();
  Record("BringToTop");
  model_->BringToTop();
}

void FakeForm::Unload() {
  Require();
  Record("Unload(" + std::to_string(kUnloadFormCode) + ")");
  model_->Unload();
}

void FakeForm::SetProperty(StringView control, StringView property, const Variant& value) {
  Require();
  const ControlId id = IdOf(control);
  if (id < 0) Raise(err::kNoSuchMember);
  // The key uses the design's spelling of the name, not the caller's, so a refuse entry must match
  // that spelling and case exactly.
  const std::string key = Utf8(design_.controls[static_cast<std::size_t>(id)].name) + "." + Utf8(property);
  Record(key + "=" + ValueText(value));
  // The value is recorded before the refusal, so a refused change stays in the records.
  if (std::find(refuse.begin(), refuse.end(), key) != refuse.end()) Raise(err::kInvalidPropertyValue);
  model_->SetProperty(control, property, value);
}

void FakeForm::SetPicture(StringView control, std::shared_ptr<Picture> picture) {
  Require();
  const ControlId id = IdOf(control);
  if (id < 0) Raise(err::kNoSuchMember);
  Record(Utf8(design_.controls[static_cast<std::size_t>(id)].name) +
         ".Picture=" + (picture ? "picture" : "Nothing"));
  model_->SetPicture(control, std::move(picture));
}

std::unique_ptr<Form> FakeFormToolkit::CreateForm(const FormDesign& design, FormEvents& events) {
  // Raised before any form or surface is made.
  if (create_error != 0) Raise(create_error);
  return std::make_unique<FakeForm>(*this, design, events);
}

}  // namespace plumeta::fakes
