#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "adapters/qt/QtText.h"
#include "automation/Text.h"
#include "support/Edition.h"

namespace plumeta::bus {

// The names under which one server build appears on the bus, all derived from
// its edition record: the bus name is the ProgID, the class object lives at
// "/<ClassName>" and device object n at "/<ClassName>/<n>".
class BusNames {
 public:
  explicit BusNames(const Edition& edition);

  const Edition& edition() const { return edition_; }

  // The well-known bus name ("PlumetaZEV2.PlumetaZEVDevice").
  const QString& BusName() const { return bus_name_; }
  // "/<ClassName>".
  const QString& ClassObjectPath() const { return class_path_; }
  // "<TypeLibrary>.ClassObject".
  const QString& ClassObjectInterface() const { return class_interface_; }
  // "<TypeLibrary>.<Interface>" ("PlumetaZEV2.ISigDevice").
  const QString& HostInterface() const { return host_interface_; }
  // "<TypeLibrary>._<ClassName>", the class's default interface.
  const QString& DefaultInterface() const { return default_interface_; }
  // "<TypeLibrary>.ISignatureHost", the interface of the host's callback object.
  const QString& CallbackInterface() const { return callback_interface_; }

  // "/<ClassName>/<n>".
  QString ObjectPath(std::uint64_t n) const;
  // Returns n of a device object path: digits without a leading zero, at
  // least 1, directly below the class object. Anything else gives nothing.
  std::optional<std::uint64_t> ObjectNumber(const QString& path) const;

 private:
  const Edition& edition_;
  QString bus_name_;
  QString class_path_;
  QString class_interface_;
  QString host_interface_;
  QString default_interface_;
  QString callback_interface_;
};

// Returns an identifier as a braced upper-case GUID ("{04047B91-...}").
QString BracedGuid(StringView guid);

using adapters::FromQString;
using adapters::ToQString;

}  // namespace plumeta::bus
