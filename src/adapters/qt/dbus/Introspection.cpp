/*
 * Turns a method's signature and comma-separated names into introspection <arg> elements, one per
 * signature character.
 */
#include "adapters/qt/dbus/Introspection.h"

#include <QStringList>

namespace plumeta::bus {

QString IntrospectionArgs(const char* signature, const char* names, const char* direction) {
  QString xml;
  const QStringList arg_names = QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QString types = QString::fromLatin1(signature);
  for (qsizetype i = 0; i < types.size(); ++i) {
    // value(i) gives an empty name past the list's end, so "si" with names "a" yields "a" and "".
    xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"%3\"/>\n")
               .arg(arg_names.value(i), types.mid(i, 1), QLatin1String(direction));
  }
  return xml;
}

}  // namespace plumeta::bus
