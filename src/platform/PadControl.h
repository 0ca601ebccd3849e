#pragma once

#include "automation/Dispatch.h"

namespace plumeta {

// The signature pad control: reached by member name and by dispatch id
// through Dispatch. Its typed members are added beside the generic calls.
class PadControl : public Dispatch {
 public:
  ~PadControl() override = default;
};

}  // namespace plumeta
