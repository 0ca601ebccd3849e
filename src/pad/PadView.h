#pragma once

namespace plumeta::pad {

// The view a window shows of a hosted pad control (a widget, a child window).
// The control tells it when to draw again and whether it is shown; the view
// draws the picture the control renders for it (ScrivexControl::ViewPicture)
// and takes its sizes from the control. A view lives on the control's thread.
class PadView {
 public:
  virtual ~PadView() = default;

  // The control's picture or its sizes changed: draw again soon and take the sizes anew.
  virtual void Invalidate() = 0;

  // The control is shown or hidden.
  virtual void SetShown(bool shown) = 0;

  // The control is going away: the view forgets it and from now on shows plain paper. A view
  // that no window holds goes with its control.
  virtual void ControlGone() = 0;
};

}  // namespace plumeta::pad
