#pragma once

#include <QString>

#include "automation/Text.h"

namespace plumeta::adapters {

// Returns our text as Qt's (both UTF-16).
inline QString ToQString(StringView text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns Qt's text as ours.
inline String FromQString(const QString& text) { return text.toStdU16String(); }

}  // namespace plumeta::adapters
