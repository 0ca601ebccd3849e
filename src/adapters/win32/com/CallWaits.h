#pragma once

namespace plumeta::com {

// The time limits of an apartment's outgoing calls. A call from a
// single-threaded apartment waits while it goes on dispatching incoming
// calls and window messages; COM itself sets that wait no limit. Install()
// gives the apartment a message filter that cancels the innermost call
// whose limit has passed (it then fails with RPC_E_CALL_CANCELED), and a
// Deadline names the limit of the calls made while it lives. Nested waits end
// last in, first out, each at its own limit.
class CallWaits {
 public:
  // Installs the message filter of the calling thread's apartment (once per
  // thread; the thread must have entered a single-threaded apartment).
  // Returns whether it is installed.
  static bool Install();
  // Removes it again (before the thread leaves the apartment).
  static void Uninstall();

  // The limit of the outgoing calls made while it lives: `ms` from now.
  class Deadline {
   public:
    explicit Deadline(int ms);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
  };

  // The number of limits in force (nested outgoing calls waiting).
  static int Depth();
};

}  // namespace plumeta::com
