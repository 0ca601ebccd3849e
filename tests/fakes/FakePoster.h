#pragma once

#include <functional>
#include <vector>

#include "platform/Poster.h"

namespace plumeta::fakes {

// A poster whose owning thread the test decides: posted tasks wait until RunPosted.
class FakePoster : public Poster {
 public:
  bool on_owner_thread = true;
  std::vector<std::function<void()>> posted;

  bool OnOwnerThread() const override { return on_owner_thread; }
  void Post(std::function<void()> task) override { posted.push_back(std::move(task)); }
  // Runs the tasks posted so far, in order.
  void RunPosted() {
    auto tasks = std::move(posted);
    posted.clear();
    for (auto& task : tasks) task();
  }
};

}  // namespace plumeta::fakes
