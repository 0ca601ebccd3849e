#pragma once

// The host's callback interface `ISignatureHost`, listed once: ten members in
// the order of its method table (after the seven slots of IDispatch). The
// SignatureHost class, the recording fakes, the bus proxy and callback
// objects, and the host kit's IDL expand these rows.
//
// PLUMETA_SIGNATURE_HOST(M) calls M(slot, dispid, Kind, Name, Name, ResultType,
// params...), the row shape of the host interface (platform/HostInterfaceMembers.h).
// `NextSignature` and `PreviousSignature` give a value the device ignores.
// Slots 7 and 9 only keep the order: the device never calls them, and their
// names (`Reserved7`, `Reserved9`) and their empty signatures are our choice.
// The dispatch ids are our choice too: 0x60020000 upwards in slot order.

#include "automation/MemberTable.h"

// clang-format off
#define PLUMETA_SIGNATURE_HOST(M)                                                        \
  /* The pen handlers failed. */                                                         \
  M(1, 0x60020000, Method, DeviceErrorNotification, DeviceErrorNotification, Void)       \
  /* The signer accepted: new data is ready to be fetched. */                            \
  M(2, 0x60020001, Method, NewDataNotification, NewDataNotification, Void)               \
  /* The signer asked for the next signature box; the value is the host's own. */        \
  M(3, 0x60020002, Method, NextSignature, NextSignature, Variant)                        \
  /* The signer asked for the previous signature box; the value is the host's own. */    \
  M(4, 0x60020003, Method, PreviousSignature, PreviousSignature, Variant)                \
  /* Whether the window's Next button is enabled. */                                     \
  M(5, 0x60020004, Method, NextSignatureEnabled, NextSignatureEnabled, Boolean)          \
  /* Whether the window's Previous button is enabled. */                                 \
  M(6, 0x60020005, Method, PreviousSignatureEnabled, PreviousSignatureEnabled, Boolean)  \
  /* Declared for the order only; the device never calls it. */                          \
  M(7, 0x60020006, Method, Reserved7, Reserved7, Void)                                   \
  /* The window is closing; `closing` is always False. */                                \
  M(8, 0x60020007, Method, DisplayClosing, DisplayClosing, Void, (Boolean, closing, In)) \
  /* Declared for the order only; the device never calls it. */                          \
  M(9, 0x60020008, Method, Reserved9, Reserved9, Void)                                   \
  /* The signer cleared the current signature. */                                        \
  M(10, 0x60020009, Method, ClearCurrent, ClearCurrent, Void)
// clang-format on

namespace plumeta::members {

// The callback interface's ten members in slot order.
inline constexpr Member kSignatureHost[] = {PLUMETA_SIGNATURE_HOST(PLUMETA_MT_DESCRIBE_MEMBER)};

}  // namespace plumeta::members
