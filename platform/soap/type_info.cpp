/*
 * Defines the shared descriptors of the builtin types and the lookups that classify a kind or step
 * from an array to its items. Each builtin is one constant object, and builtinTypeOf hands out its
 * address, so the pointers stay valid for the whole run. The extern declarations in the header
 * give these constants external linkage; without them a namespace-scope const would be private to
 * this source.
 */
#include "platform/soap/type_info.h"

namespace platform::soap {

namespace builtin {
const TypeInfo String{TypeKind::Builtin, "string"};
const TypeInfo WideString{TypeKind::Builtin, "WideString"};
const TypeInfo Int{TypeKind::Builtin, "int"};
const TypeInfo Long{TypeKind::Builtin, "long"};
const TypeInfo Short{TypeKind::Builtin, "short"};
const TypeInfo UnsignedByte{TypeKind::Builtin, "unsignedByte"};
const TypeInfo Boolean{TypeKind::Builtin, "boolean"};
const TypeInfo Double{TypeKind::Builtin, "double"};
const TypeInfo DateTime{TypeKind::Builtin, "TXSDateTime"};
const TypeInfo Decimal{TypeKind::Builtin, "TXSDecimal"};
const TypeInfo Variant{TypeKind::Builtin, "Variant"};
const TypeInfo XmlDocument{TypeKind::Builtin, "IXMLDocument"};
}  // namespace builtin

// Because of the default branch, a kind added to the enumeration counts as no item array until it
// gets a case here.
bool isItemArray(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::RecordArray:
    case PropertyKind::IntArray:
    case PropertyKind::StringArray:
    case PropertyKind::VariantArray:
    case PropertyKind::EnumArray:
        return true;
    default:
        return false;
    }
}

const TypeInfo* itemTypeOf(const TypeInfo* type) {
    // TypeInfo has no virtual functions, so kind is the only evidence for this cast: a descriptor
    // marked Array must really be an ArrayInfo.
    if (type && type->kind == TypeKind::Array)
        return static_cast<const ArrayInfo*>(type)->itemType;
    return type;
}

const TypeInfo* builtinTypeOf(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::String: return &builtin::String;
    case PropertyKind::WideString: return &builtin::WideString;
    case PropertyKind::Int: return &builtin::Int;
    case PropertyKind::Long: return &builtin::Long;
    case PropertyKind::Short: return &builtin::Short;
    case PropertyKind::UnsignedByte: return &builtin::UnsignedByte;
    case PropertyKind::Boolean: return &builtin::Boolean;
    case PropertyKind::Double: return &builtin::Double;
    case PropertyKind::DateTime: return &builtin::DateTime;
    case PropertyKind::Decimal: return &builtin::Decimal;
    case PropertyKind::Variant: return &builtin::Variant;
    case PropertyKind::XmlDocument: return &builtin::XmlDocument;
    default: return nullptr;
    }
}

}  // namespace platform::soap
