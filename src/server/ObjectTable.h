#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "server/ServedObject.h"
#include "server/ServerTimers.h"

namespace plumeta::server {

// Who created an object: a token of the transport's own (a bus connection's
// unique name, a client's id), only ever compared.
using Owner = std::string;

// What an object table tells its transport, on the serving thread.
class ObjectTableEvents {
 public:
  virtual ~ObjectTableEvents() = default;

  // An object was created for an owner.
  virtual void Created(std::uint64_t number, const Owner& owner) = 0;

  // An object left the table: released by its owner, or ended because its
  // owner left (`owner_left`, after its Terminate).
  virtual void Released(std::uint64_t number, bool owner_left) = 0;

  // The server is done (its last object is gone, it was started by activation
  // and no creation came within the idle time, or its connection is lost):
  // the transport gives up its name and lets the process end. Called once.
  virtual void Finish() = 0;
};

// The objects of one server process and the rules of their lives, the same
// for every transport (the bus on Linux, a class factory on Windows):
// - Objects are numbered from 1 in the order of creation; a number is never
//   given again in a process.
// - A call holds its object (Hold) for as long as it runs, so a release inside
//   the call, or the owner leaving during a callback, never frees it under
//   the caller; the table forgets it at once, and later calls find nothing.
// - When an owner leaves, each of its objects is terminated (as by the host's
//   `Terminate`) and then released; an object is terminated once, whatever
//   comes in while its Terminate runs. An owner that leaves while a creation step
//   for it still runs (the step may wait in a message box) gets that object
//   terminated and released as soon as the step returns.
// - When the last object is gone the table finishes (ObjectTableEvents::Finish)
//   and refuses every later creation with 429, so that a host can start a new
//   server. A server that has created nothing yet does not finish this way.
// - A server started by activation finishes when no creation comes within the
//   idle time; a creation that fails before any object exists starts the
//   idle time again.
// - A lost connection ends every object as if its owner had left (creations
//   still running included), and the table finishes.
//
// Everything runs on one thread; an object's Terminate and a creation step
// may wait and let calls of any kind into the table meanwhile.
class ObjectTable {
 public:
  struct Options {
    // Whether the process was started for its first creation (activation):
    // only then does the idle time apply.
    bool activated = false;
    // How long an activated server waits for its first creation.
    int idle_exit_ms = 30000;
  };

  // Runs the creation step of a new object and returns it (null for none).
  using Creator = std::function<std::shared_ptr<ServedObject>()>;

  // `timers` and `events` must outlive the table.
  ObjectTable(ServerTimers& timers, ObjectTableEvents& events, Options options);
  // Lets go of every remaining object (without Terminate) and tells nobody.
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // Starts the idle time of an activated server; the transport calls it once
  // it can take creations.
  void Start();

  // Runs a creation step for `owner` and returns the new object's number.
  // Throws AutomationError 429 when the table has finished (the step is not
  // run) or the step made no object; whatever the step throws passes through,
  // once the table has settled.
  std::uint64_t Create(const Owner& owner, const Creator& create);

  // Returns the owner of an object, or null when the table holds no object of
  // that number. The pointer is good until the table next changes.
  const Owner* OwnerOf(std::uint64_t number) const;

  // Returns the object of that number for a call to hold while it runs, or
  // null when there is none.
  std::shared_ptr<ServedObject> Hold(std::uint64_t number) const;

  // Releases an object at its owner's request (no Terminate). Returns false
  // when there is no object of that number.
  bool Release(std::uint64_t number);

  // Terminates and releases every object of an owner that has left.
  void OwnerLeft(const Owner& owner);

  // Ends every object as if its owner had left, and finishes.
  void ConnectionLost();

  // Returns the number of objects in the table.
  std::size_t Count() const { return objects_.size(); }

  // Returns whether the table has finished.
  bool Finished() const { return finished_; }

 private:
  struct Entry {
    std::shared_ptr<ServedObject> object;
    Owner owner;
    // Its Terminate is running (the owner left): nothing terminates it again.
    bool ending = false;
  };

  void Remove(std::uint64_t number, bool owner_left);
  void FinishIfEmpty();
  void Finish();
  void StartIdleTime();
  void StopIdleTime();
  // Whether the server has neither objects nor creations, and never had an object.
  bool Untouched() const { return objects_.empty() && creating_ == 0 && last_number_ == 0; }

  ServerTimers& timers_;
  ObjectTableEvents& events_;
  Options options_;
  std::map<std::uint64_t, Entry> objects_;
  std::uint64_t last_number_ = 0;
  bool finished_ = false;
  // Creation steps running (nested ones included), and the owners that left
  // meanwhile; `connection_lost_` counts as every owner leaving.
  int creating_ = 0;
  std::set<Owner> departed_;
  bool connection_lost_ = false;
  ServerTimers::Handle idle_timer_ = 0;
};

}  // namespace plumeta::server
