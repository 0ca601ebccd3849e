/*
 * Converts automation values to and from their COM forms: BSTR text, one-dimensional SAFEARRAY
 * byte arrays and VARIANTs. FromVariant unwraps one VT_VARIANT by-reference level and then reads
 * either the direct or the by-reference slot of each supported kind, while ToVariant fills an
 * initialised VARIANT through a visitor over the Variant alternatives. Failures leave through
 * Raise as automation errors.
 */
#include "adapters/win32/com/ComVariant.h"

#include <oleauto.h>

#include <algorithm>
#include <variant>

#include "automation/AutomationError.h"

namespace plumeta::com {

String FromBstr(BSTR text) {
  if (!text) return String();
  // The length comes from SysStringLen, not a terminator, so embedded null characters are kept.
  return String(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

BSTR ToBstr(StringView text) {
  BSTR b = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  // A null result for non-empty text is a memory failure; for empty text a second try with an
  // empty literal gives the caller a real BSTR rather than null.
  if (!b && !text.empty()) Raise(err::kOutOfMemory);
  if (!b) b = SysAllocStringLen(L"", 0);
  if (!b) Raise(err::kOutOfMemory);
  return b;
}

namespace {

ByteArray FromSafeArray(SAFEARRAY* array) {
  if (!array) return ByteArray();
  // Only one-dimensional arrays are byte arrays here; any other shape is a type mismatch.
  if (SafeArrayGetDim(array) != 1) Raise(err::kTypeMismatch);
  LONG lower = 0;
  // Starting the upper bound below the lower means bounds that cannot be read give an empty array.
  LONG upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  std::vector<std::uint8_t> bytes;
  if (upper >= lower) {
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) Raise(err::kTypeMismatch);
    const auto* first = static_cast<const std::uint8_t*>(data);
    // The count is upper minus lower plus one: bounds 1 to 4 give four bytes.
    bytes.assign(first, first + (static_cast<std::size_t>(upper) - static_cast<std::size_t>(lower) + 1));
    SafeArrayUnaccessData(array);
  }
  // The lower bound is kept so ToVariant can build an array with the same indexes.
  return ByteArray(std::move(bytes), lower);
}

}  // namespace

Variant FromVariant(const VARIANT& value) {
  const VARIANT* v = &value;
  // Only one level of VARIANT by reference is followed; the inner VARIANT is then read like any
  // other.
  if (V_VT(v) == (VT_VARIANT | VT_BYREF)) {
    if (!V_VARIANTREF(v)) Raise(err::kTypeMismatch);
    v = V_VARIANTREF(v);
  }
  const bool byref = (V_VT(v) & VT_BYREF) != 0;
  switch (V_VT(v) & ~VT_BYREF) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:  // a missing optional argument
      return Empty{};
    case VT_I2:
      // Each case reads through the pointer when VT_BYREF is set, otherwise the value itself.
      return static_cast<std::int16_t>(byref ? *V_I2REF(v) : V_I2(v));
    case VT_I4:
      return static_cast<std::int32_t>(byref ? *V_I4REF(v) : V_I4(v));
    case VT_R4:
      return byref ? *V_R4REF(v) : V_R4(v);
    case VT_R8:
      return byref ? *V_R8REF(v) : V_R8(v);
    case VT_BOOL:
      return (byref ? *V_BOOLREF(v) : V_BOOL(v)) != VARIANT_FALSE;
    case VT_BSTR:
      return FromBstr(byref ? *V_BSTRREF(v) : V_BSTR(v));
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* object = byref ? *V_UNKNOWNREF(v) : V_UNKNOWN(v);
      // Only Nothing crosses: a live object is a type mismatch, and a null one becomes an empty
      // ObjectRef.
      if (object) Raise(err::kTypeMismatch);
      return ObjectRef();
    }
    case VT_ARRAY | VT_UI1:
      return FromSafeArray(byref ? *V_ARRAYREF(v) : V_ARRAY(v));
    default:
      Raise(err::kTypeMismatch);
  }
}

void ToVariant(const Variant& value, VARIANT& out) {
  // Starting from VT_EMPTY means a throw below leaves out holding nothing to clear.
  VariantInit(&out);
  struct Visitor {
    VARIANT& out;
    void operator()(const Empty&) { V_VT(&out) = VT_EMPTY; }
    void operator()(std::int16_t i) {
      V_VT(&out) = VT_I2;
      V_I2(&out) = i;
    }
    void operator()(std::int32_t i) {
      V_VT(&out) = VT_I4;
      V_I4(&out) = i;
    }
    void operator()(float f) {
      V_VT(&out) = VT_R4;
      V_R4(&out) = f;
    }
    void operator()(double d) {
      V_VT(&out) = VT_R8;
      V_R8(&out) = d;
    }
    void operator()(bool b) {
      V_VT(&out) = VT_BOOL;
      V_BOOL(&out) = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    void operator()(const String& s) {
      // The BSTR is stored before the type is set, so a throw from ToBstr leaves out as VT_EMPTY.
      V_BSTR(&out) = ToBstr(s);
      V_VT(&out) = VT_BSTR;
    }
    void operator()(const ByteArray& bytes) {
      // An unallocated array goes as a typed null SAFEARRAY, apart from an allocated empty one.
      if (!bytes.IsAllocated()) {
        V_VT(&out) = VT_ARRAY | VT_UI1;
        V_ARRAY(&out) = nullptr;
        return;
      }
      // The bound carries the array's lower index; an allocated empty array is created with zero
      // elements and nothing is copied into it.
      SAFEARRAYBOUND bound{static_cast<ULONG>(bytes.size()), bytes.LBound()};
      SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
      if (!array) Raise(err::kOutOfMemory);
      if (!bytes.empty()) {
        void* data = nullptr;
        SafeArrayAccessData(array, &data);
        std::copy(bytes.Bytes().begin(), bytes.Bytes().end(), static_cast<std::uint8_t*>(data));
        SafeArrayUnaccessData(array);
      }
      V_VT(&out) = VT_ARRAY | VT_UI1;
      V_ARRAY(&out) = array;
    }
    void operator()(const ObjectRef& object) {
      if (object) Raise(err::kTypeMismatch);
      // Nothing goes out as a null IDispatch.
      V_VT(&out) = VT_DISPATCH;
      V_DISPATCH(&out) = nullptr;
    }
  };
  std::visit(Visitor{out}, value);
}

}  // namespace plumeta::com
