/*
 * Finds the recorded control's type name in the form's control list by exact, case-sensitive name
 * match, giving empty text when none matches.
 */
#include "capture/CtrlSizes.h"

#include "capture/Form.h"

namespace plumeta {

String CtrlSizes::TName(Form& form) const {
  for (const Form::ControlInfo& c : form.Controls()) {
    if (c.name == Control) return c.type_name;
  }
  return String();
}

}  // namespace plumeta
