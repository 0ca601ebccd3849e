#pragma once

#include <windows.h>

#include "automation/Variant.h"
#include "pad/PadView.h"

namespace plumeta::pad {
class ScrivexControl;
}

namespace plumeta::pad::win32 {

// The child window a form hosts to show a pad control: it paints the picture
// the control renders for it (ScrivexControl::ViewPicture) at its own size,
// and turns the mouse's left button, a pen and a touch on it into pen input
// on the control's virtual pad, at the pad's point under it (a control bound
// to no pad takes no input).
//
// The view belongs to its control (the control's View()) and outlives the
// forms that show it: each form puts its window in (Attach) and takes it out
// when it ends (Detach). A view whose control is gone shows plain paper and
// goes when no form holds it.
class ScrivexView : public PadView {
 public:
  // Becomes the control's view.
  explicit ScrivexView(ScrivexControl* control);
  ~ScrivexView() override;
  ScrivexView(const ScrivexView&) = delete;
  ScrivexView& operator=(const ScrivexView&) = delete;

  // Makes the view's window a child of `parent` (hidden until the form shows
  // it) and returns it; null when Windows refuses it.
  HWND Attach(HWND parent);
  // Takes the window out of `parent`, when it is still there (it goes).
  void Detach(HWND parent);
  // The window while a form holds it, else null.
  HWND Window() const { return window_; }

  // --- PadView
  void Invalidate() override;
  void SetShown(bool shown) override;
  void ControlGone() override;

 private:
  enum class Phase { kDown, kMove, kUp };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();
  void Pen(Phase phase, int x, int y);
  // Goes now, or when its own window procedure returns.
  void Retire();

  ScrivexControl* control_;
  HWND window_ = nullptr;
  bool shown_ = true;
  bool touching_ = false;
  int last_x_ = 0, last_y_ = 0;
  int depth_ = 0;
  bool retired_ = false;
};

// The view of a hosted pad control of ours, made on first use; null for an
// object that is no pad control of ours.
ScrivexView* ViewOf(const ObjectRef& hosted);

}  // namespace plumeta::pad::win32
