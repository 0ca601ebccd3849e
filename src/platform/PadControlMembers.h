#pragma once

// The pad control's members, listed once. The PadControl class (its virtual
// members and their default bodies), the dispatch by id and by name
// (PadControl.cpp), the pad::k* id constants and the recording fake expand
// these rows. A new member is one row.
//
// PLUMETA_PAD_CONTROL(ID, NAMED, UNNAMED, EVENT) calls
//   ID(dispid, IdName, Kind, Name, CppName, Type, params...)
//       a member that the program also calls by dispatch id; pad::k<IdName>
//       is that id.
//   NAMED(Kind, Name, CppName, Type, params...)
//       a member that the program calls by name only.
//   UNNAMED(dispid, Role)
//       an id whose role the program does not fix (Role: Property or Method);
//       each control gives it a meaning of its own through GetUnnamed,
//       PutUnnamed and CallUnnamed. pad::kUnnamed<dispid> is the id.
//   EVENT(dispid, Name)
//       an event without arguments; the control raises it through the
//       std::function member of that name. pad::k<Name>Event is the id.
// Kind is one of
//   Property      read and written: `Type CppName()` and `void SetCppName(Type)`;
//   PropertyGet   read only: `Type CppName()`;
//   Method        called: `Type CppName(params...)`;
//   MethodById    called, by id alone: the program gives it no name, so the
//                 name is ours, and the recording fake records it as "#<dispid>".
// Name is the automation name the dispatch by name finds (compared without
// case); CppName the C++ member; Type the property's type or the method's
// result; params are `(Type, name, Pass)` triples (automation/MemberTable.h).

#include "automation/Dispatch.h"
#include "automation/MemberTable.h"

// clang-format off
#define PLUMETA_PAD_CONTROL(ID, NAMED, UNNAMED, EVENT)                                                   \
  /* --- Tablet */                                                                                       \
  ID(5, TabletLogicalXSize, Property, TabletLogicalXSize, TabletLogicalXSize, Long)                      \
  ID(6, TabletLogicalYSize, Property, TabletLogicalYSize, TabletLogicalYSize, Long)                      \
  ID(7, TabletXStart, Property, TabletXStart, TabletXStart, Long)                                        \
  ID(8, TabletYStart, Property, TabletYStart, TabletYStart, Long)                                        \
  ID(9, TabletXStop, Property, TabletXStop, TabletXStop, Long)                                           \
  ID(10, TabletYStop, Property, TabletYStop, TabletYStop, Long)                                          \
  ID(11, TabletFilterPoints, Property, TabletFilterPoints, TabletFilterPoints, Long)                     \
  ID(12, TabletTimingAdvance, Property, TabletTimingAdvance, TabletTimingAdvance, Long)                  \
  ID(16, TabletBaudRate, Property, TabletBaudRate, TabletBaudRate, Long)                                 \
  NAMED(Property, TabletParity, TabletParity, Double)                                                    \
  ID(13, TabletComPort, Property, TabletComPort, TabletComPort, Long)                                    \
  ID(50, TabletType, Property, TabletType, TabletType, Long)                                             \
  /* 1 while the tablet is open, 0 while closed; setting 1 opens it (when a pad is attached). */         \
  ID(28, TabletState, Property, TabletState, TabletState, Long)                                          \
  ID(139, IsPadConnected, PropertyGet, IsPadConnected, IsPadConnected, Boolean)                          \
  ID(128, PadVersionText, PropertyGet, PadVersionText, PadVersionText, String)                           \
                                                                                                         \
  /* --- Ink and keys */                                                                                 \
  /* The pen data as text; encrypted under the key while EncryptionMode is 2. */                         \
  ID(49, SigString, Property, SigString, SigString, String)                                              \
  ID(70, NumberOfTabletPoints, PropertyGet, numberOfTabletPoints, numberOfTabletPoints, Long)            \
  ID(67, ClearTablet, Method, ClearTablet, ClearTablet, Void)                                            \
  ID(57, KeyString, Property, KeyString, KeyString, String)                                              \
  /* Derives the key from a text (a document hash). */                                                  \
  ID(84, SetKey, Method, SetKey, SetKey, Void, (String, text, In))                                       \
  /* 0: the pen data in the clear, 2: encrypted under the key. */                                        \
  ID(27, EncryptionMode, Property, EncryptionMode, EncryptionMode, Long)                                 \
  ID(17, SigCompressionMode, Property, SigCompressionMode, SigCompressionMode, Long)                     \
  ID(92, SigGetShortKey, PropertyGet, SigGetShortKey, SigGetShortKey, String)                            \
  /* Loads the ink of a signature file of at most pad::kMaxSigFileBytes bytes. */                        \
  ID(69, ImportSigFile, Method, ImportSigFile, ImportSigFile, Boolean, (String, path, In))               \
  NAMED(Method, ExportSigFile, ExportSigFile, Boolean, (String, path, In))                               \
                                                                                                         \
  /* --- Stamp and annotation */                                                                         \
  ID(19, TimeStamp, Property, timeStamp, timeStamp, String)                                              \
  ID(22, ImageTimeStamp, Property, ImageTimeStamp, ImageTimeStamp, Boolean)                              \
  ID(20, AnnotationText, Property, AnnotationText, AnnotationText, String)                               \
                                                                                                         \
  /* --- Capture area and events */                                                                      \
  /* kind 0: tablet units, 1: LCD pixels. */                                                             \
  ID(100, SetSigningArea, Method, SetSigningArea, SetSigningArea, Void, (Long, kind, In), (Long, x, In), \
     (Long, y, In), (Long, w, In), (Long, h, In))                                                        \
  ID(101, SetLcdInkArea, Method, SetLcdInkArea, SetLcdInkArea, Void, (Long, x, In), (Long, y, In),       \
     (Long, w, In), (Long, h, In))                                                                       \
  /* 3: pen events on, 0: off. */                                                                        \
  ID(113, SetPenEventMask, Method, SetPenEventMask, SetPenEventMask, Void, (Long, mask, In))             \
                                                                                                         \
  /* --- LCD */                                                                                          \
  /* Width in the low 16 bits, height in the high 16 bits; 0 for a pad without LCD. */                   \
  ID(126, LcdSize, PropertyGet, LcdSize, LcdSize, Long)                                                  \
  /* 2: the LCD shows the ink as it comes; 1: before a final clear. */                                   \
  ID(60, LcdInkMode, Property, LcdInkMode, LcdInkMode, Long)                                             \
  ID(99, SetLcdGeometry, Method, SetLcdGeometry, SetLcdGeometry, Void, (SevenLongs, seven_values, In))   \
  ID(160, SetLcdCompression, Method, SetLcdCompression, SetLcdCompression, Void, (Long, mode, In),       \
     (Long, z_mode, In), (Long, fast, In), (Long, slow, In))                                             \
  ID(168, SetLcdRetryCount, Method, SetLcdRetryCount, SetLcdRetryCount, Void, (Long, count, In))         \
  /* (height, 0, 0, 0, 0, 0, face) */                                                                    \
  ID(111, LCDSetFont, Method, LCDSetFont, LCDSetFont, Void, (Long, height, In), (Long, a, In),           \
     (Long, b, In), (Long, c, In), (Long, d, In), (Long, e, In), (String, face, In))                     \
  /* dest 1: background memory; mode 0 clears the rectangle, 1 complements it. */                       \
  ID(102, LCDWriteFile, Method, LCDWriteFile, LCDWriteFile, Void, (Long, dest, In), (Long, mode, In),    \
     (Long, x, In), (Long, y, In), (Long, w, In), (Long, h, In), (Long, zero, In), (String, file, In))   \
  /* dest 0 display, 1 background memory; mode 3 draws the text. */                                      \
  ID(103, LcdWriteText, MethodById, LCDWriteString, LcdWriteText, Void, (Long, dest, In),                \
     (Long, mode, In), (Long, x, In), (Long, y, In), (Long, w, In), (Long, h, In), (Long, zero, In),     \
     (String, text, In))                                                                                 \
  /* mode 0 clears, 1 complements, 2 restores from background, 3 copies background to the display. */   \
  ID(105, LcdRefresh, MethodById, LCDRefresh, LcdRefresh, Void, (Long, mode, In), (Long, x, In),         \
     (Long, y, In), (Long, w, In), (Long, h, In))                                                        \
  /* Clears the whole LCD (both memories). */                                                            \
  NAMED(Method, ClearLCD, ClearLCD, Void)                                                                \
  /* The size of a text in the current LCD font: width low 16 bits, height high 16. */                   \
  NAMED(Method, GetLCDStringSize, GetLCDStringSize, Long, (String, text, In))                            \
  /* (id, 1, x, y, w, h) */                                                                              \
  NAMED(Method, KeyPadAddHotSpot, KeyPadAddHotSpot, Void, (Long, id, In), (Long, kind, In),              \
        (Long, x, In), (Long, y, In), (Long, w, In), (Long, h, In))                                      \
  /* Above 0 while the pen touches inside the hot spot. */                                               \
  NAMED(Method, KeyPadQueryHotSpot, KeyPadQueryHotSpot, Long, (Long, id, In))                            \
  ID(108, KeyPadClearHotSpotList, Method, KeyPadClearHotSpotList, KeyPadClearHotSpotList, Void)          \
                                                                                                         \
  /* --- Rendering */                                                                                    \
  NAMED(Method, InitScrivex, InitScrivex, Void)                                                          \
  NAMED(Property, JustifyMode, JustifyMode, Long)                                                        \
  NAMED(Property, JustifyX, JustifyX, Long)                                                              \
  NAMED(Property, JustifyY, JustifyY, Long)                                                              \
  NAMED(Property, ImageFileFormat, ImageFileFormat, Long)                                                \
  NAMED(Property, ImageXSize, ImageXSize, Long)                                                          \
  NAMED(Property, ImageYSize, ImageYSize, Long)                                                          \
  NAMED(Property, ImagePenWidth, ImagePenWidth, Long)                                                    \
  /* Writes the ink as an image file in ImageFileFormat; True on success. */                             \
  NAMED(Method, WriteImageFile, WriteImageFile, Boolean, (String, path, In))                             \
  NAMED(Method, SetAntiAliasParameters, SetAntiAliasParameters, Void, (Long, a, In), (Long, b, In),      \
        (Long, c, In))                                                                                   \
  /* Renders the ink into the control's memory buffer (a BMP file's bytes). */                           \
  NAMED(Method, BitMapBufferWrite, BitMapBufferWrite, Void)                                              \
  NAMED(Method, BitMapBufferClose, BitMapBufferClose, Void)                                              \
  NAMED(PropertyGet, BitMapBufferSize, BitMapBufferSize, Long)                                           \
  NAMED(Method, GetBitmapBufferBytes, GetBitmapBufferBytes, Bytes)                                       \
                                                                                                         \
  /* --- The window extender's property. */                                                              \
  NAMED(Property, Visible, Visible, Boolean)                                                             \
                                                                                                         \
  /* --- Ids without a fixed role. */                                                                    \
  /* A number. */                                                                                        \
  UNNAMED(3, Property)                                                                                   \
  /* The window writes its Boolean time stamp setting here as it does into ImageTimeStamp (22); a      \
     control must keep its ink shown and unchanged whatever it holds (ours: the hosted widget shows     \
     the time stamp). */                                                                                 \
  UNNAMED(21, Property)                                                                                  \
  UNNAMED(23, Property)                                                                                  \
  UNNAMED(24, Property)                                                                                  \
  /* The window writes True here; a control must keep its ink shown and black (ours: a Boolean, the     \
     hosted widget smooths its ink). */                                                                  \
  UNNAMED(25, Property)                                                                                  \
  /* A Boolean. */                                                                                       \
  UNNAMED(51, Property)                                                                                  \
  /* Sizes. */                                                                                           \
  UNNAMED(39, Property)                                                                                  \
  UNNAMED(42, Property)                                                                                  \
  UNNAMED(45, Property)                                                                                  \
  UNNAMED(48, Property)                                                                                  \
  /* No arguments. */                                                                                    \
  UNNAMED(80, Method)                                                                                    \
  /* One argument. */                                                                                    \
  UNNAMED(109, Method)                                                                                   \
  UNNAMED(186, Method)                                                                                   \
                                                                                                         \
  /* --- Events: the pen went down / up on the tablet. The control raises them on the thread that owns  \
     it, while the pen event mask is on. */                                                              \
  EVENT(10, PenDown)                                                                                     \
  EVENT(11, PenUp)
// clang-format on

// A macro for the row kinds that an expansion leaves out.
#define PLUMETA_PAD_SKIP(...)

namespace plumeta::pad {

// What kind of member a row of PLUMETA_PAD_CONTROL is (see above).
enum class MemberKind : std::uint8_t { Property, PropertyGet, Method, MethodById };

// One named member, as the rows describe it.
struct MemberInfo {
  DispId id;  // -1 for a member called by name only
  MemberKind kind;
  std::string_view name;
  std::string_view cpp_name;
  members::Type type;
  std::array<members::Param, 8> params;
  int param_count;
};

#define PLUMETA_PAD_DESCRIBE_ID(dispid, IdName, Kind, Name, Cpp, T, ...)               \
  ::plumeta::pad::MemberInfo{                                                          \
      dispid,                                                                          \
      ::plumeta::pad::MemberKind::Kind,                                                \
      #Name,                                                                           \
      #Cpp,                                                                            \
      ::plumeta::members::Type::T,                                                     \
      {PLUMETA_MT_FOR_EACH(PLUMETA_MT_DESCRIBE_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)}, \
      PLUMETA_MT_COUNT(__VA_ARGS__)},
#define PLUMETA_PAD_DESCRIBE_NAMED(Kind, Name, Cpp, T, ...) \
  PLUMETA_PAD_DESCRIBE_ID(-1, _, Kind, Name, Cpp, T __VA_OPT__(, ) __VA_ARGS__)
#define PLUMETA_PAD_DESCRIBE_UNNAMED(dispid, Role) dispid,

// The named members, in the rows' order.
inline constexpr MemberInfo kMembers[] = {PLUMETA_PAD_CONTROL(
    PLUMETA_PAD_DESCRIBE_ID, PLUMETA_PAD_DESCRIBE_NAMED, PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP)};
// The ids without a fixed role.
inline constexpr DispId kUnnamedIds[] = {
    PLUMETA_PAD_CONTROL(PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP, PLUMETA_PAD_DESCRIBE_UNNAMED, PLUMETA_PAD_SKIP)};

}  // namespace plumeta::pad
