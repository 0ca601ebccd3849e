/*
 * Derives the server's bus name, class path and interface names from one edition record, and
 * parses device object numbers back out of object paths.
 */
#include "adapters/qt/dbus/BusNames.h"

#include <limits>

namespace plumeta::bus {

QString BracedGuid(StringView guid) {
  return QLatin1Char('{') + ToQString(guid).toUpper() + QLatin1Char('}');
}

// edition_ holds a reference, so the Edition passed in must outlive this object.
BusNames::BusNames(const Edition& edition)
    : edition_(edition),
      bus_name_(ToQString(edition.prog_id)),
      class_path_(QLatin1Char('/') + ToQString(edition.class_name)),
      class_interface_(ToQString(edition.type_library) + QStringLiteral(".ClassObject")),
      host_interface_(ToQString(edition.type_library) + QLatin1Char('.') + ToQString(edition.interface_name)),
      default_interface_(ToQString(edition.type_library) + QLatin1Char('.') +
                         ToQString(edition.default_interface)),
      callback_interface_(ToQString(edition.type_library) + QStringLiteral(".ISignatureHost")) {}

QString BusNames::ObjectPath(std::uint64_t n) const {
  return class_path_ + QLatin1Char('/') + QString::number(n);
}

std::optional<std::uint64_t> BusNames::ObjectNumber(const QString& path) const {
  // The size test requires at least one character after the slash, so "/<ClassName>/" is rejected.
  if (!path.startsWith(class_path_) || path.size() < class_path_.size() + 2 ||
      path[class_path_.size()] != QLatin1Char('/')) {
    return std::nullopt;
  }
  const QStringView digits = QStringView(path).mid(class_path_.size() + 1);
  // At most 19 digits keeps n*10 plus a digit inside uint64 range. A leading zero is refused, so
  // "0" and "07" give nothing and each number has exactly one path.
  if (digits.size() > 19 || digits.front() == QLatin1Char('0')) return std::nullopt;
  std::uint64_t n = 0;
  for (const QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
  }
  return n;
}

}  // namespace plumeta::bus
