#pragma once

#include <memory>

#include "platform/Fonts.h"
#include "platform/Poster.h"

namespace plumeta::pad {

// The platform parts a pad control is handed where it is created.
struct ControlSeams {
  // Brings pen input that arrives on another thread to the control's own; without one a bound
  // control takes input on whatever thread it comes.
  std::shared_ptr<Poster> poster;
  // The LCD's texts and the pictures' captions; without fonts, texts measure 0 and draw nothing
  // and pictures have no captions.
  std::shared_ptr<Fonts> fonts;
};

}  // namespace plumeta::pad
