#pragma once

#include <functional>

namespace plumeta {

// Runs work on the thread that owns an object (the thread of its event loop),
// for input that may arrive on another thread.
class Poster {
 public:
  virtual ~Poster() = default;

  // Returns whether the calling thread is the owning thread.
  virtual bool OnOwnerThread() const = 0;

  // Runs `task` later on the owning thread, once, after the calls already
  // posted; a task still waiting when the poster goes is dropped unrun.
  virtual void Post(std::function<void()> task) = 0;
};

}  // namespace plumeta
