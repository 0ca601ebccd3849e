/*
 * Translates automation errors to and from bus error replies. Outgoing errors get a name that ends
 * in their number and a message of "<number>: <description>". Incoming replies whose name has our
 * prefix are read back by ParseNumber, and the "<number>: " head is stripped from the message. Any
 * other bus error is mapped by its Qt error type to a number the bus layer raises itself.
 */
#include "adapters/qt/dbus/BusErrors.h"

#include <QDBusError>

#include "adapters/qt/dbus/BusNames.h"

namespace plumeta::bus {
namespace {

const QString kPrefix = QStringLiteral("com.plumeta.Automation.Error");
const QString kMinus = QStringLiteral("Minus");

// Parses the number part of one of our error names; false when it is not one.
bool ParseNumber(const QString& name, std::int32_t& number) {
  // Only a prefix match is checked here; the rest of the name must be an optional "Minus" followed
  // by 1 to 10 ASCII digits, or the name counts as not ours.
  if (!name.startsWith(kPrefix)) return false;
  QString digits = name.mid(kPrefix.size());
  bool negative = false;
  if (digits.startsWith(kMinus)) {
    negative = true;
    digits = digits.mid(kMinus.size());
  }
  if (digits.isEmpty() || digits.size() > 10) return false;
  // The digit loop rejects signs, blanks and any other character, so a name such as "...Error-5"
  // or "...Error 5" is not parsed as ours.
  for (const QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  bool ok = false;
  const qint64 value = digits.toLongLong(&ok);
  const qint64 signed_value = negative ? -value : value;
  // The sign is applied before the range test: "Minus2147483648" gives INT32_MIN and is accepted,
  // while "2147483648" without Minus is rejected.
  if (!ok || signed_value < INT32_MIN || signed_value > INT32_MAX) return false;
  number = static_cast<std::int32_t>(signed_value);
  return true;
}

}  // namespace

QString AutomationErrorName(std::int32_t number) {
  // The number is widened to 64 bits before negating, so INT32_MIN becomes "Minus2147483648"
  // without overflow.
  const qint64 n = number;
  return n < 0 ? kPrefix + kMinus + QString::number(-n) : kPrefix + QString::number(n);
}

QString AutomationErrorMessage(const AutomationError& error) {
  return QString::number(error.Number()) + QStringLiteral(": ") + ToQString(error.Description());
}

QDBusMessage ErrorReply(const QDBusMessage& call, const AutomationError& error) {
  return call.createErrorReply(AutomationErrorName(error.Number()), AutomationErrorMessage(error));
}

QDBusMessage AccessDeniedReply(const QDBusMessage& call) {
  return call.createErrorReply(QDBusError::AccessDenied,
                               AutomationErrorMessage(AutomationError(buserr::kNotOwner)));
}

AutomationError FromErrorReply(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  std::int32_t number = 0;
  if (ParseNumber(name, number)) {
    // Our own form: the description follows "<number>: ".
    const QString message = reply.errorMessage();
    const QString head = QString::number(number) + QStringLiteral(": ");
    // A message without the expected head is kept whole as the description; an empty description
    // yields the error with only its number.
    const QString description = message.startsWith(head) ? message.mid(head.size()) : message;
    return description.isEmpty() ? AutomationError(number)
                                 : AutomationError(number, FromQString(description));
  }
  // NameHasNoOwner is handled explicitly as ServiceUnknown, so a host that has left the bus counts
  // as unavailable.
  const QDBusError::ErrorType type = name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
                                         ? QDBusError::ServiceUnknown
                                         : QDBusError(reply).type();
  switch (type) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
      return AutomationError(buserr::kHostUnavailable,
                             u"The remote server machine does not exist or is unavailable");
    case QDBusError::UnknownObject:
      return AutomationError(buserr::kHostObjectGone,
                             u"Automation error: the object invoked has disconnected from its clients");
    default:
      return AutomationError(buserr::kUnspecified, u"Automation error: " + FromQString(name));
  }
}

}  // namespace plumeta::bus
