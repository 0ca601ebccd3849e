#include "server/ObjectTable.h"

#include <vector>

#include "automation/AutomationError.h"

namespace plumeta::server {

ObjectTable::ObjectTable(ServerTimers& timers, ObjectTableEvents& events, Options options)
    : timers_(timers), events_(events), options_(options) {}

ObjectTable::~ObjectTable() {
  StopIdleTime();
  // Objects may still be held by frames above; the table lets go of its share.
  objects_.clear();
}

void ObjectTable::Start() {
  if (options_.activated && Untouched() && !finished_) StartIdleTime();
}

std::uint64_t ObjectTable::Create(const Owner& owner, const Creator& create) {
  if (finished_) throw AutomationError(err::kCannotCreateObject);
  StopIdleTime();
  std::shared_ptr<ServedObject> object;
  ++creating_;
  // The table settles the same way whether the step returns or throws.
  const auto settle = [&]() -> bool {
    --creating_;
    const bool owner_gone = connection_lost_ || departed_.count(owner) != 0;
    if (creating_ == 0) departed_.clear();
    return owner_gone;
  };
  const auto failed = [&] {
    if (options_.activated && Untouched() && !finished_) StartIdleTime();
    FinishIfEmpty();
  };
  try {
    object = create();
  } catch (...) {
    settle();
    failed();
    throw;
  }
  const bool owner_gone = settle();
  if (!object) {
    failed();
    throw AutomationError(err::kCannotCreateObject);
  }
  const std::uint64_t number = ++last_number_;
  objects_.emplace(number, Entry{object, owner});
  events_.Created(number, owner);
  // The owner left while the step ran: its leaving has passed this object by.
  if (owner_gone) Remove(number, true);
  return number;
}

const Owner* ObjectTable::OwnerOf(std::uint64_t number) const {
  const auto it = objects_.find(number);
  return it == objects_.end() ? nullptr : &it->second.owner;
}

std::shared_ptr<ServedObject> ObjectTable::Hold(std::uint64_t number) const {
  const auto it = objects_.find(number);
  return it == objects_.end() ? nullptr : it->second.object;
}

bool ObjectTable::Release(std::uint64_t number) {
  if (objects_.count(number) == 0) return false;
  Remove(number, false);
  return true;
}

void ObjectTable::OwnerLeft(const Owner& owner) {
  if (creating_ > 0) departed_.insert(owner);
  std::vector<std::uint64_t> gone;
  for (const auto& [number, entry] : objects_) {
    if (entry.owner == owner) gone.push_back(number);
  }
  for (const std::uint64_t number : gone) Remove(number, true);
}

void ObjectTable::ConnectionLost() {
  if (creating_ > 0) connection_lost_ = true;
  std::vector<std::uint64_t> all;
  for (const auto& [number, entry] : objects_) all.push_back(number);
  for (const std::uint64_t number : all) Remove(number, true);
  Finish();
}

void ObjectTable::Remove(std::uint64_t number, bool owner_left) {
  auto it = objects_.find(number);
  if (it == objects_.end()) return;
  if (owner_left) {
    // Another frame is terminating it and releases it when that returns.
    if (it->second.ending) return;
    it->second.ending = true;
    // This frame holds the object while Terminate runs, whatever it lets in.
    const std::shared_ptr<ServedObject> held = it->second.object;
    try {
      held->Terminate();
    } catch (...) {
      // An ending object's failure has nobody to go to.
    }
    // Terminate may have waited, during which anything could happen.
    it = objects_.find(number);
    if (it == objects_.end()) return;
  }
  objects_.erase(it);
  events_.Released(number, owner_left);
  FinishIfEmpty();
}

void ObjectTable::FinishIfEmpty() {
  if (!objects_.empty() || creating_ > 0 || last_number_ == 0) return;
  Finish();
}

void ObjectTable::Finish() {
  if (finished_) return;
  finished_ = true;
  StopIdleTime();
  events_.Finish();
}

void ObjectTable::StartIdleTime() {
  StopIdleTime();
  idle_timer_ = timers_.CallAfter(options_.idle_exit_ms, [this] {
    idle_timer_ = 0;
    if (Untouched()) Finish();
  });
}

void ObjectTable::StopIdleTime() {
  timers_.Cancel(idle_timer_);
  idle_timer_ = 0;
}

}  // namespace plumeta::server
