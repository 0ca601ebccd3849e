#pragma once

#include <stdexcept>

namespace plumeta::ink {

// A clear failure of decoding, decrypting or encoding ink; nothing is partially returned.
class InkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plumeta::ink
