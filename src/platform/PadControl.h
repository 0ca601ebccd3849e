#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "automation/ByteArray.h"
#include "automation/Dispatch.h"
#include "automation/Text.h"
#include "automation/Variant.h"
#include "platform/PadControlMembers.h"

namespace plumeta {

// Dispatch ids of the pad control's members that the program calls by id,
// of the ids without a fixed role and of the events: pad::k<IdName> for each
// ID row of PLUMETA_PAD_CONTROL (platform/PadControlMembers.h),
// pad::kUnnamed<id> for each UNNAMED row and pad::k<Name>Event for each
// EVENT row (kTabletState, kLcdWriteText, kUnnamed109, kPenDownEvent, ...).
namespace pad {
#define PLUMETA_PAD_ID_CONSTANT(dispid, IdName, ...) inline constexpr DispId k##IdName = dispid;
#define PLUMETA_PAD_UNNAMED_CONSTANT(dispid, Role) inline constexpr DispId kUnnamed##dispid = dispid;
#define PLUMETA_PAD_EVENT_CONSTANT(dispid, Name) inline constexpr DispId k##Name##Event = dispid;
PLUMETA_PAD_CONTROL(PLUMETA_PAD_ID_CONSTANT, PLUMETA_PAD_SKIP, PLUMETA_PAD_UNNAMED_CONSTANT,
                    PLUMETA_PAD_EVENT_CONSTANT)
#undef PLUMETA_PAD_ID_CONSTANT
#undef PLUMETA_PAD_UNNAMED_CONSTANT
#undef PLUMETA_PAD_EVENT_CONSTANT

// The largest signature file a pad control reads: a signature file holds a few
// kilobytes, and the bound keeps a huge file from being read into memory.
inline constexpr std::uint64_t kMaxSigFileBytes = std::uint64_t{16} * 1024 * 1024;
}  // namespace pad

// The signature pad control. The program reaches it by member name and by
// dispatch id (Dispatch); both routes end in the typed members below, which a
// control overrides. A member a control does not override raises error 438,
// as a call of a member the control lacks does. Arguments arrive converted as
// the automation run-time converts them (a text that is no number: error 13).
class PadControl : public Dispatch {
 public:
  ~PadControl() override = default;

  Variant InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) override;
  Variant InvokeById(DispId id, InvokeKind kind, std::vector<Variant>& args) override;

  // The events (PenDown, PenUp): each EVENT row of PLUMETA_PAD_CONTROL is a
  // std::function of its name that the control calls when it raises the event.
#define PLUMETA_PAD_DECLARE_EVENT(dispid, Name) std::function<void()> Name;
  PLUMETA_PAD_CONTROL(PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP, PLUMETA_PAD_DECLARE_EVENT)
#undef PLUMETA_PAD_DECLARE_EVENT

  // The typed members, one or two virtual functions per ID and NAMED row of
  // PLUMETA_PAD_CONTROL (platform/PadControlMembers.h), where each row says
  // what its member does:
  //   Property     `virtual Type CppName();` and `virtual void SetCppName(Type v);`
  //   PropertyGet  `virtual Type CppName();`
  //   Method, MethodById  `virtual Type CppName(params...);`
  // for example `virtual std::int32_t TabletState();`,
  // `virtual void SetTabletState(std::int32_t v);` and
  // `virtual void LcdWriteText(std::int32_t dest, ..., const String& text);`.
#define PLUMETA_PAD_DECLARE_Property(Cpp, T) \
  virtual PLUMETA_MT_RESULT(T) Cpp();        \
  virtual void Set##Cpp(PLUMETA_MT_IN_##T v);
#define PLUMETA_PAD_DECLARE_PropertyGet(Cpp, T) virtual PLUMETA_MT_RESULT(T) Cpp();
#define PLUMETA_PAD_DECLARE_Method(Cpp, T, ...) \
  virtual PLUMETA_MT_RESULT(T) Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__));
#define PLUMETA_PAD_DECLARE_MethodById PLUMETA_PAD_DECLARE_Method
#define PLUMETA_PAD_DECLARE_NAMED(Kind, Name, Cpp, T, ...) \
  PLUMETA_PAD_DECLARE_##Kind(Cpp, T __VA_OPT__(, ) __VA_ARGS__)
#define PLUMETA_PAD_DECLARE_ID(dispid, IdName, Kind, Name, Cpp, T, ...) \
  PLUMETA_PAD_DECLARE_NAMED(Kind, Name, Cpp, T __VA_OPT__(, ) __VA_ARGS__)
  PLUMETA_PAD_CONTROL(PLUMETA_PAD_DECLARE_ID, PLUMETA_PAD_DECLARE_NAMED, PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP)
#undef PLUMETA_PAD_DECLARE_ID
#undef PLUMETA_PAD_DECLARE_NAMED
#undef PLUMETA_PAD_DECLARE_Property
#undef PLUMETA_PAD_DECLARE_PropertyGet
#undef PLUMETA_PAD_DECLARE_Method
#undef PLUMETA_PAD_DECLARE_MethodById

  // --- The ids without a fixed role (the UNNAMED rows, pad::kUnnamed*): read, write, call.
  virtual Variant GetUnnamed(DispId id);
  virtual void PutUnnamed(DispId id, const Variant& value);
  virtual Variant CallUnnamed(DispId id, std::vector<Variant>& args);

 protected:
  // Raises error 438: the control has no such member.
  [[noreturn]] static void NoSuchMember();
};

// The ProgIDs of the window-less pad control.
inline constexpr const char16_t* kPadProgIdRender = u"SCRIVEX.ScrivexCtrl.1";
inline constexpr const char16_t* kPadProgIdExport = u"Scrivex.SCRIVEXCTRL.1";
// The class the capture window hosts.
inline constexpr const char16_t* kPadHostedClass = u"SCRIVEXLib.Scrivex";

}  // namespace plumeta
