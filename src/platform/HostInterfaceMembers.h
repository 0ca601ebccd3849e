#pragma once

// The host interface (`ISigDevice` in the 2018 edition, `IESigDevice` in the
// others) and the device class's default interface, each listed once. Every
// layer that needs the list (the device's bus table and introspection, the
// hosts' proxies, the COM class and the type library's IDL) expands these rows.
//
// PLUMETA_HOST_INTERFACE(M) calls, in slot order (after the seven slots of
// IDispatch),
//   M(slot, dispid, Kind, Name, CppName, ResultType, params...)
// Kind is Method, PropertyGet or PropertyPut; Name is the member's automation
// name; CppName the device class's C++ method ("Set" and the name for a
// property put, the name otherwise), which is also the method's name on the
// bus. Parameters are `(Type, name, Pass)` triples (automation/MemberTable.h).
//
// The dispatch ids are our choice (the host's type library fixes none): the
// host interface's members count up from 0x60020000 in slot order, and a
// property's get and put share the id of the first of them.

#include "automation/MemberTable.h"
#include "platform/SignatureHost.h"

// The C++ type of the host interface's one object parameter, the host's callback object.
#define PLUMETA_MT_IN_Object ::plumeta::SignatureHostRef
#define PLUMETA_MT_VALUE_Object ::plumeta::SignatureHostRef

#define PLUMETA_HOST_INTERFACE(M)                                                                           \
  M(1, 0x60020000, Method, Initialize, Initialize, Boolean, (Object, SignatureHost, In))                    \
  M(2, 0x60020001, Method, DetectDevice, DetectDevice, Boolean)                                             \
  M(3, 0x60020002, Method, GetImage, GetImage, String, (Long, ImageXSize, In), (Long, ImageYSize, In))      \
  M(4, 0x60020003, Method, NewDataCheck, NewDataCheck, Boolean)                                             \
  M(5, 0x60020004, Method, SaveSigData, SaveSigData, Boolean, (String, i_SigPath, In),                      \
    (String, DocumentHash, In))                                                                             \
  M(6, 0x60020005, Method, GetSigData, GetSigData, String, (Long, DataType, ByRef), (Long, ImageXSize, In), \
    (Long, ImageYSize, In))                                                                                 \
  M(7, 0x60020006, Method, SetSigData, SetSigData, Boolean, (Long, DataType, In), (String, data, In),       \
    (String, DocumentHash, In))                                                                             \
  M(8, 0x60020007, Method, Terminate, Terminate, Void)                                                      \
  M(9, 0x60020008, Method, ClearPadDisplay, ClearPadDisplay, Void)                                          \
  M(10, 0x60020009, Method, AcceptsDisplayContent, AcceptsDisplayContent, Boolean)                          \
  M(11, 0x6002000A, PropertyPut, DisplayContent, SetDisplayContent, Void, (String, RHS, ByRef))             \
  M(12, 0x6002000B, Method, Display, Display, Boolean)                                                      \
  M(13, 0x6002000C, Method, Hide, Hide, Void)                                                               \
  M(14, 0x6002000D, PropertyPut, Annotation, SetAnnotation, Void, (String, newAnnotation, In))              \
  M(15, 0x6002000E, PropertyPut, TimeStamp, SetTimeStamp, Void, (String, newTimeStamp, In))                 \
  M(16, 0x6002000E, PropertyGet, TimeStamp, TimeStamp, String)                                              \
  M(17, 0x6002000F, Method, DisableCapture, DisableCapture, Void)                                           \
  M(18, 0x60020010, PropertyGet, ActivelySigning, ActivelySigning, Boolean)                                 \
  M(19, 0x60020011, Method, DoCommand, DoCommand, Variant, (String, FunctionName, In),                      \
    (Variant, Attachment1, In), (Variant, Attachment2, In), (Variant, Attachment3, In))

// The class's default interface `_<ClassName>` (hidden, dual): its one method,
// with the dispatch id its type library gives it. Same row shape.
#define PLUMETA_DEFAULT_INTERFACE(M) \
  M(1, 0x60030022, Method, m_SignCaptureForm_RetriggerNewData, m_SignCaptureForm_RetriggerNewData, Void)

namespace plumeta::members {

// The host interface's nineteen members in slot order.
inline constexpr Member kHostInterface[] = {PLUMETA_HOST_INTERFACE(PLUMETA_MT_DESCRIBE_MEMBER)};
// The default interface's members.
inline constexpr Member kDefaultInterface[] = {PLUMETA_DEFAULT_INTERFACE(PLUMETA_MT_DESCRIBE_MEMBER)};

}  // namespace plumeta::members
