// The device class answers every row of the host interface's and the default
// interface's tables (platform/HostInterfaceMembers.h), which the bus layer,
// the hosts' proxies and the type libraries expand: each row's CppName is a
// public method that takes the row's parameter types and gives its result
// type. A row and the class that disagree fail to compile here.

#include <type_traits>
#include <utility>

#include "device/PlumetaZEVDevice.h"
#include "platform/HostInterfaceMembers.h"

namespace plumeta {
namespace {

#define PLUMETA_DEVICE_DECLVAL(T, n, P) std::declval<PLUMETA_MT_PASS_##P(T)>()
#define PLUMETA_DEVICE_CHECK(slot, dispid, Kind, Name, Cpp, Result, ...)                           \
  static_assert(std::is_same_v<decltype(std::declval<PlumetaZEVDevice&>().Cpp(PLUMETA_MT_FOR_EACH( \
                                   PLUMETA_DEVICE_DECLVAL, PLUMETA_MT_COMMA, __VA_ARGS__))),       \
                               PLUMETA_MT_RESULT(Result)>,                                         \
                "PlumetaZEVDevice::" #Cpp " does not match its row of the member table");
PLUMETA_HOST_INTERFACE(PLUMETA_DEVICE_CHECK)
PLUMETA_DEFAULT_INTERFACE(PLUMETA_DEVICE_CHECK)

}  // namespace
}  // namespace plumeta
