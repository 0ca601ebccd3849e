/*
 * Runs tasks on the thread that made the poster. Post queues a task under the mutex and posts a
 * message to a message-only window. WindowProc finds the poster through the window's user data and
 * drains the queue with RunPending. The queue sits in a shared Queue, so RunPending can tell when
 * a task destroyed the poster; the destructor closes it, and later posts are dropped.
 */
#include "adapters/win32/Win32Poster.h"

#include <utility>

namespace plumeta::adapters {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
const wchar_t kClassName[] = L"PlumetaPoster";

void RegisterOnce(WNDPROC procedure) {
  // The class is registered once per process, by the first poster made.
  static const ATOM atom = [procedure] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
}

}  // namespace

Win32Poster::Win32Poster() : owner_thread_(::GetCurrentThreadId()), queue_(std::make_shared<Queue>()) {
  RegisterOnce(&WindowProc);
  queue_->window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
  // Without a window, tasks still queue but run only through a direct RunPending call.
  if (queue_->window != nullptr) {
    ::SetWindowLongPtrW(queue_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

Win32Poster::~Win32Poster() {
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->closed = true;
    // The dropped tasks are destroyed only after the lock is released.
    dropped.swap(queue_->tasks);
  }
  if (queue_->window != nullptr) {
    ::SetWindowLongPtrW(queue_->window, GWLP_USERDATA, 0);
    ::DestroyWindow(queue_->window);
  }
}

bool Win32Poster::OnOwnerThread() const { return ::GetCurrentThreadId() == owner_thread_; }

void Win32Poster::Post(std::function<void()> task) {
  HWND window = nullptr;
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    if (queue_->closed) return;
    queue_->tasks.push_back(std::move(task));
    window = queue_->window;
  }
  // One message is posted per task; a later message that finds the queue already empty runs
  // nothing.
  if (window != nullptr) ::PostMessageW(window, kRunTasks, 0, 0);
}

int Win32Poster::RunPending() {
  std::deque<std::function<void()>> tasks;
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    tasks.swap(queue_->tasks);
  }
  // A task may destroy the poster: the tasks taken out run to the end, each
  // checking first that the poster's queue still stands.
  const std::weak_ptr<Queue> queue = queue_;
  int ran = 0;
  while (!tasks.empty()) {
    std::function<void()> task = std::move(tasks.front());
    tasks.pop_front();
    const auto open = queue.lock();
    // Tasks left once the poster is destroyed are dropped with the local deque.
    if (!open || open->closed) break;
    task();
    ++ran;
  }
  return ran;
}

LRESULT CALLBACK Win32Poster::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunTasks) {
    if (auto* poster = reinterpret_cast<Win32Poster*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
      poster->RunPending();
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace plumeta::adapters
