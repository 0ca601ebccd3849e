#pragma once

#include <oaidl.h>
#include <windows.h>

#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta::com {

// The automation values as they cross COM.

// Returns the text of a BSTR (a null BSTR is the empty text).
String FromBstr(BSTR text);
// Returns a new BSTR holding the text (the caller frees it); throws
// AutomationError 7 when there is no memory.
BSTR ToBstr(StringView text);

// Returns the value a VARIANT holds, looking through VT_BYREF: Empty, Null
// and Nothing as Empty and Nothing (null object), the numbers, Boolean,
// String and a one-dimensional byte array. Throws AutomationError 13 for any
// other kind (an object other than Nothing included).
Variant FromVariant(const VARIANT& value);
// Fills an empty (VariantInit'ed) VARIANT with a value; a non-null object
// throws AutomationError 13.
void ToVariant(const Variant& value, VARIANT& out);

// A VARIANT that clears itself.
class VariantHolder {
 public:
  VariantHolder() { VariantInit(&value_); }
  ~VariantHolder() { VariantClear(&value_); }
  VariantHolder(const VariantHolder&) = delete;
  VariantHolder& operator=(const VariantHolder&) = delete;
  VARIANT* operator&() { return &value_; }
  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_;
};

// A BSTR that frees itself.
class BstrHolder {
 public:
  BstrHolder() = default;
  explicit BstrHolder(BSTR text) : text_(text) {}
  ~BstrHolder() { SysFreeString(text_); }
  BstrHolder(const BstrHolder&) = delete;
  BstrHolder& operator=(const BstrHolder&) = delete;
  BSTR* operator&() { return &text_; }
  BSTR get() const { return text_; }

 private:
  BSTR text_ = nullptr;
};

}  // namespace plumeta::com
