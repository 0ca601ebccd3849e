#pragma once

#include <cstdint>
#include <vector>

#include "automation/Text.h"
#include "automation/Variant.h"
#include "platform/FormSurface.h"

namespace plumeta {

// The kinds of control a form can hold.
enum class ControlKind { kCommandButton, kImage, kTimer, kHosted };

// One control as designed. Places and sizes are in twips, relative to the
// form's client area.
struct ControlDesign {
  String name;
  ControlKind kind = ControlKind::kCommandButton;
  String caption;  // "&" marks the accelerator
  double left = 0, top = 0, width = 0, height = 0;
  String font_name;
  float font_size = 0;
  bool font_bold = false;
  String tool_tip;
  bool visible = true;
  bool enabled = true;
  std::int32_t back_color = kDefaultColor;
  std::int32_t tab_index = -1;  // buttons: place in the tab order, -1 none
  std::int32_t interval = 0;    // timers: milliseconds
  bool stretch = false;         // images: the picture is stretched to the control
  ObjectRef hosted;             // hosted controls: the object the form shows
  String hosted_type_name;      // hosted controls: the type name the walk reports
  String accessible_name;       // buttons: the name tools see; empty: the caption without "&"
};

// A form as designed: caption, colours, client place and size in twips, the
// window decorations and the controls in control order.
struct FormDesign {
  String caption;
  std::int32_t back_color = kDefaultColor;
  double client_left = 0, client_top = 0, client_width = 0, client_height = 0;
  bool sizable = true;
  bool max_button = true;
  bool control_box = true;
  std::vector<ControlDesign> controls;
};

}  // namespace plumeta
