#pragma once

#include <QDBusMessage>
#include <QString>
#include <cstdint>

#include "automation/AutomationError.h"

namespace plumeta::bus {

// How automation errors cross the bus. A failed call answers with an error
// whose name carries the error number ("com.plumeta.Automation.Error91",
// "com.plumeta.Automation.ErrorMinus2147221504") and whose message is the
// number, a colon, a blank and the description ("91: Object variable or With
// block variable not set"). A caller refused for not owning the object gets
// org.freedesktop.DBus.Error.AccessDenied with the message of error 70.

// The numbers the bus layer itself raises.
namespace buserr {
// A call on an object that does not exist (never created, or released).
inline constexpr std::int32_t kObjectGone = err::kObjectNotSet;
// Arguments that do not match the method's signature.
inline constexpr std::int32_t kBadArguments = err::kTypeMismatch;
// A member the interface does not have.
inline constexpr std::int32_t kNoSuchMember = err::kNoSuchMember;
// A caller that did not create the object.
inline constexpr std::int32_t kNotOwner = err::kPermissionDenied;
// A CreateInstance that reaches a server on its way out.
inline constexpr std::int32_t kServerClosing = err::kCannotCreateObject;
// A failure without an automation error of its own (a host's callback that
// failed with another error, an unexpected fault in the server).
inline constexpr std::int32_t kUnspecified = -2147467259;  // 0x80004005
// The host's callback object is no longer exported on its connection.
inline constexpr std::int32_t kHostObjectGone = -2147417848;  // 0x80010108
// The host's connection has left the bus, or did not answer in time.
inline constexpr std::int32_t kHostUnavailable = 462;
}  // namespace buserr

// Returns the error name that carries an automation error number.
QString AutomationErrorName(std::int32_t number);
// Returns the message of an automation error: "<number>: <description>".
QString AutomationErrorMessage(const AutomationError& error);

// Returns the error reply to `call` for an automation error.
QDBusMessage ErrorReply(const QDBusMessage& call, const AutomationError& error);
// Returns the AccessDenied reply to a caller that does not own the object.
QDBusMessage AccessDeniedReply(const QDBusMessage& call);

// Returns the automation error that an error reply from a host stands for:
// one of ours as it was sent; a vanished connection, a timeout or a missing
// callback object as the errors above; anything else as kUnspecified with the
// error's name in the description.
AutomationError FromErrorReply(const QDBusMessage& reply);

}  // namespace plumeta::bus
