#pragma once

#include <QDBusConnection>
#include <QDBusMessage>

namespace plumeta::bus {

// Sends a method call and waits for its reply the way a single-threaded
// apartment waits: the calling thread keeps dispatching its events (incoming
// bus calls, window events, timers) meanwhile, so the callee may call back
// into this process. Waits nest: a call made while another waits returns
// first, and an outer wait whose reply has come in returns only after every
// inner one has (last in, first out).
//
// Returns the reply, or an error message (the bus's own on a time-out or a
// lost connection). `timeout_ms` bounds the wait; -1 is the bus default.
QDBusMessage ApartmentCall(const QDBusConnection& connection, const QDBusMessage& call, int timeout_ms);

// Returns how many apartment waits are in progress on this thread (0 when none).
int ApartmentWaitDepth();

}  // namespace plumeta::bus
