#pragma once

#include <cstdint>

#include "automation/Text.h"

namespace plumeta {

class Form;

// One control of the capture window as designed, recorded for scaling.
class CtrlSizes {
 public:
  // The control: its name on the window it belongs to.
  String Control;
  String Name;
  std::int16_t Left = 0;
  std::int16_t Top = 0;
  std::int16_t Width = 0;
  std::int16_t Height = 0;
  // A command button's font size; 0 for other controls.
  float FontSize = 0;

  // Returns the type name of the control on `form` ("CommandButton" for a
  // command button). Raises what the form raises for a control it lacks.
  String TName(Form& form) const;
};

}  // namespace plumeta
