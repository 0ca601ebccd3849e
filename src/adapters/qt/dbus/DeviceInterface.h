#pragma once

#include <QDBusObjectPath>
#include <QString>
#include <QVariantList>
#include <functional>
#include <span>

#include "adapters/qt/dbus/BusNames.h"
#include "adapters/qt/dbus/CallbackInterface.h"
#include "platform/SignatureHost.h"

namespace plumeta {
class PlumetaZEVDevice;
}

namespace plumeta::bus {

// The device object's two interfaces on the bus, as one table that gives
// both the introspection data and the dispatch. The table is made from the
// rows of PLUMETA_HOST_INTERFACE and PLUMETA_DEFAULT_INTERFACE
// (platform/HostInterfaceMembers.h) by the rules of adapters/qt/dbus/BusMembers.h:
//
// "<TypeLibrary>.<Interface>" carries the host interface's nineteen methods in
// slot order. A property get is a method of the property's name
// (`TimeStamp() -> s`, `ActivelySigning() -> b`), a put is "Set" and the name
// (`SetDisplayContent(s)`, `SetAnnotation(s)`, `SetTimeStamp(s)`). A
// by-reference argument that the method changes comes back as an extra out
// argument: `GetSigData(i DataType, i ImageXSize, i ImageYSize) -> (s, i DataType)`.
// `DisplayContent`'s RHS passes by reference but the method never changes it,
// so `SetDisplayContent(s)` has no out argument. Booleans are "b", integers
// "i", texts "s", variants "v"; `Initialize` takes the object path of the
// caller's callback object ("/" for none).
//
// "<TypeLibrary>._<ClassName>", the class's default interface, carries
// `m_SignCaptureForm_RetriggerNewData()`.
//
// Both interfaces also carry `Release()`, which drops the object as a COM
// client's last release does (it is the server's, not the device's).
enum class DeviceInterfaceKind { kHost, kDefault };

// What a call may need beyond its arguments.
struct DeviceCallContext {
  // Returns the host's callback object at a path of the calling connection,
  // or null for "/".
  std::function<SignatureHostRef(const QDBusObjectPath& path)> host;
};

// One method of the table.
struct DeviceMethod {
  DeviceInterfaceKind interface;
  const char* name;
  // The in and out signatures and their argument names, comma-separated.
  const char* in_signature;
  const char* in_names;
  const char* out_signature;
  const char* out_names;
  // Runs the method on a device with arguments of the in signature and
  // returns the out arguments; null for Release.
  QVariantList (*invoke)(PlumetaZEVDevice& device, const QVariantList& arguments,
                         const DeviceCallContext& context);
};

// The table, host interface first in slot order, then the default interface,
// then Release of each.
std::span<const DeviceMethod> DeviceMethods();

// Returns the method of that interface and name, or null. An empty interface
// name finds the first method of that name.
const DeviceMethod* FindDeviceMethod(const BusNames& names, const QString& interface, const QString& member);

// Returns whether a method is Release.
inline bool IsRelease(const DeviceMethod& method) { return method.invoke == nullptr; }

// The introspection data of a device object: both interfaces with their
// identifiers as "com.plumeta.IID" annotations, and the callback interface's
// name and identifier on Initialize ("com.plumeta.CallbackInterface",
// "com.plumeta.CallbackIID").
QString DeviceIntrospection(const BusNames& names);

// The introspection data of the class object: CreateInstance and CLSID, with
// the class's CLSID, type library identifier and ProgID as annotations
// ("com.plumeta.CLSID", "com.plumeta.LIBID", "com.plumeta.ProgID").
QString ClassObjectIntrospection(const BusNames& names);

}  // namespace plumeta::bus
