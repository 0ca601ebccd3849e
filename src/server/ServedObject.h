#pragma once

namespace plumeta::server {

// What an object table needs of the objects it serves (the device object,
// behind whatever wraps it for its transport).
class ServedObject {
 public:
  virtual ~ServedObject() = default;

  // Ends the object's work as the host's `Terminate` does; the table calls it
  // before it releases an object whose owner has left. It may wait (in a
  // message box, in a host callback), and calls may come in meanwhile.
  virtual void Terminate() = 0;
};

}  // namespace plumeta::server
