/*
 * Names a variant's value kind by its alternative index, in the order the Variant type lists them;
 * an object reference reads Nothing when null.
 */
#include "automation/Variant.h"

namespace plumeta {

String TypeName(const Variant& v) {
  switch (v.index()) {
    case 0:
      return u"Empty";
    case 1:
      return u"Integer";
    case 2:
      return u"Long";
    case 3:
      return u"Single";
    case 4:
      return u"Double";
    case 5:
      return u"Boolean";
    case 6:
      return u"String";
    case 7:
      return u"Byte()";
    default:
      return std::get<ObjectRef>(v) ? u"Object" : u"Nothing";
  }
}

}  // namespace plumeta
