/*
 * Converts values between the automation Variant and the bus variant. ToBusVariant visits the
 * active alternative and builds the QVariant whose type decides the signature. FromBusVariant
 * switches on the received meta type, narrowing wider integers with a range check, and then
 * handles the object path and empty array forms that stand for Nothing and Empty.
 */
#include "adapters/qt/dbus/BusVariant.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QVariantList>

#include "adapters/qt/dbus/BusNames.h"
#include "automation/AutomationError.h"

namespace plumeta::bus {
namespace {

// The range is tested by sign: negatives as signed 64-bit against INT32_MIN, others as unsigned
// against INT32_MAX. This way a huge ULongLong is never turned negative by a cast; a UInt of
// 3000000000 exceeds 2147483647 and raises overflow.
template <typename T>
Variant Long(T value) {
  if (value < static_cast<T>(0) ? static_cast<qint64>(value) < INT32_MIN
                                : static_cast<quint64>(value) > static_cast<quint64>(INT32_MAX)) {
    Raise(err::kOverflow);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

QDBusVariant ToBusVariant(const Variant& value) {
  struct Visitor {
    // An empty QVariantList goes out as an empty "av", the form that stands for Empty.
    QVariant operator()(Empty) const { return QVariant(QVariantList()); }
    QVariant operator()(std::int16_t v) const { return QVariant::fromValue(static_cast<short>(v)); }
    QVariant operator()(std::int32_t v) const { return QVariant::fromValue(static_cast<int>(v)); }
    // A float is widened to double, so a Single returns as a Double.
    QVariant operator()(float v) const { return QVariant::fromValue(static_cast<double>(v)); }
    QVariant operator()(double v) const { return QVariant::fromValue(v); }
    QVariant operator()(bool v) const { return QVariant::fromValue(v); }
    QVariant operator()(const String& v) const { return QVariant::fromValue(ToQString(v)); }
    QVariant operator()(const ByteArray& v) const {
      QByteArray bytes;
      bytes.reserve(static_cast<qsizetype>(v.size()));
      if (!v.empty()) {
        // Elements are copied from LBound to UBound through At, so only the bytes cross and the
        // array's lower bound is not sent.
        for (std::int64_t i = v.LBound(); i <= v.UBound(); ++i) bytes.append(static_cast<char>(v.At(i)));
      }
      return QVariant::fromValue(bytes);
    }
    // Only a null ObjectRef crosses, as the root path "/"; a non-null object raises 13.
    QVariant operator()(const ObjectRef& v) const {
      if (v) Raise(err::kTypeMismatch);
      return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    }
  };
  return QDBusVariant(std::visit(Visitor{}, value));
}

Variant FromBusVariant(const QDBusVariant& value) {
  const QVariant v = value.variant();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::UChar:
      // An incoming byte fits an Integer. A UShort goes to Long instead, because values above
      // 32767 would not fit an int16.
      return static_cast<std::int16_t>(v.value<uchar>());
    case QMetaType::Short:
      return static_cast<std::int16_t>(v.value<short>());
    case QMetaType::Int:
      return static_cast<std::int32_t>(v.toInt());
    case QMetaType::UShort:
      return static_cast<std::int32_t>(v.value<ushort>());
    case QMetaType::UInt:
      return Long(v.toUInt());
    case QMetaType::LongLong:
      return Long(v.toLongLong());
    case QMetaType::ULongLong:
      return Long(v.toULongLong());
    case QMetaType::Double:
      return v.toDouble();
    case QMetaType::QString:
      return FromQString(v.toString());
    case QMetaType::QByteArray: {
      const QByteArray bytes = v.toByteArray();
      return ByteArray(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    default:
      break;
  }
  // The object path "/" stands for Nothing; any other path raises 13.
  if (v.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
    if (v.value<QDBusObjectPath>().path() == QStringLiteral("/")) return ObjectRef();
    Raise(err::kTypeMismatch);
  }
  if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
    // Only the empty "av" has a meaning: Empty.
    const QDBusArgument arg = v.value<QDBusArgument>();
    // Only an empty array of variants gives Empty; a non-empty "av" or any other container falls
    // through to 13.
    if (arg.currentSignature() == QStringLiteral("av")) {
      arg.beginArray();
      const bool empty = arg.atEnd();
      arg.endArray();
      if (empty) return Empty{};
    }
  }
  Raise(err::kTypeMismatch);
}

}  // namespace plumeta::bus
