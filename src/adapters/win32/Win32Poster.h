#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Poster.h"

namespace plumeta::adapters {

// Posts work to the message loop of the thread that made the poster, through
// a message-only window of its own: a task runs when that thread next
// dispatches messages (its main loop, a modal loop, a COM call's wait).
// Made, used for waiting tasks and destroyed on the owning thread; Post may
// be called from any thread.
class Win32Poster : public Poster {
 public:
  Win32Poster();
  ~Win32Poster() override;
  Win32Poster(const Win32Poster&) = delete;
  Win32Poster& operator=(const Win32Poster&) = delete;

  bool OnOwnerThread() const override;
  void Post(std::function<void()> task) override;

  // Runs the tasks posted so far on the calling (owning) thread; returns how many ran.
  int RunPending();

 private:
  struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    HWND window = nullptr;
    bool closed = false;
  };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  DWORD owner_thread_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace plumeta::adapters
