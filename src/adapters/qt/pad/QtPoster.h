#pragma once

#include <QObject>
#include <functional>

#include "platform/Poster.h"

namespace plumeta::pad {

// Posts work to the Qt event loop of the thread that made the poster.
class QtPoster : public Poster {
 public:
  QtPoster() = default;

  bool OnOwnerThread() const override;
  void Post(std::function<void()> task) override;

 private:
  QObject context_;  // lives on the owning thread; tasks posted to it go with it
};

}  // namespace plumeta::pad
