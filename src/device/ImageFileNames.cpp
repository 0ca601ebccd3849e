#include "device/ImageFileNames.h"

#include <cstdio>

#include "support/FileRoutines.h"

namespace plumeta {

namespace {

// Returns the UTC time as 17 digits: year, month, day, hour, minute, second, milliseconds.
String TimeDigits(const DateTime& t) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond);
  return FromAscii(digits);
}

}  // namespace

String ImageFileName(const String& user, const DateTime& utc, std::int16_t format) {
  return user + u"_" + TimeDigits(utc) + ImageExt(format);
}

String ImageFilePattern(const String& user, std::int16_t format) { return user + u"_20*" + ImageExt(format); }

}  // namespace plumeta
