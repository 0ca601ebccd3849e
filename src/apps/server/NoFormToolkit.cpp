/*
 * Every attempt to create a form is refused with the cannot-create-object error.
 */
#include "NoFormToolkit.h"

#include "automation/AutomationError.h"

namespace plumeta::server {

std::unique_ptr<Form> NoFormToolkit::CreateForm(const FormDesign&, FormEvents&) {
  Raise(err::kCannotCreateObject);
}

}  // namespace plumeta::server
