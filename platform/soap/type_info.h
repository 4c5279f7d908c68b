#pragma once
// Static descriptions of SOAP data types and invokable interfaces. Generated contract code defines
// them as constant-initialised tables (no static constructors); the registries, the data-object
// base and the XML serializer read them.

#include <QtGlobal>

namespace platform::soap {

class Remotable;

// What a property, parameter, result or array item holds.
enum class PropertyKind : quint8 {
    String,
    WideString,
    Int,           // 32-bit
    Long,          // 64-bit
    Short,         // 16-bit
    UnsignedByte,
    Boolean,
    Double,
    DateTime,      // XSDateTime, held by value
    Decimal,       // XSDecimal, held by value
    Variant,       // anyType
    XmlDocument,   // an embedded XML document
    Enumeration,   // ordinal; travels by member name
    Record,        // an owned data object
    RecordArray,   // owned data objects
    IntArray,
    StringArray,
    VariantArray,
    EnumArray,     // ordinals
    ByteArray,     // unsigned bytes, base64 on the wire
};

// An array whose items travel as elements, one per item: RecordArray, IntArray, StringArray,
// VariantArray, EnumArray. A byte array is not one: it travels as one base64 text.
bool isItemArray(PropertyKind kind);

// Property flags as the wire reads them.
namespace flags {
inline constexpr quint8 Optional = 1;
inline constexpr quint8 Unbounded = 2;
inline constexpr quint8 Nillable = 4;
inline constexpr quint8 Unqualified = 8;
inline constexpr quint8 Reference = 128;
}  // namespace flags

enum class TypeKind : quint8 { Builtin, Class, Enumeration, Array, NamedString };

struct TypeInfo {
    TypeKind kind;
    const char* name;  // the type's own (C++/CLR) name, e.g. "Dominio.ObjetosDeValor.Empresa"
};

struct PropertyInfo {
    const char* name;       // the element name, exactly as it travels
    PropertyKind kind;
    quint8 flags;
    bool hasSpecified;      // false: always written, no stored test of its own
    bool secret;            // never shown in a dump
    const TypeInfo* type;   // builtin, class, enumeration or array descriptor
};

struct ClassInfo : TypeInfo {
    const char* xmlName;
    const PropertyInfo* properties;
    int propertyCount;
    Remotable* (*create)();
    const ClassInfo* dataClass;  // for an element class: the data class it stands for; else null
};

struct EnumInfo : TypeInfo {
    const char* xmlName;
    const char* const* members;  // UTF-8 wire names; the ordinal is the index
    int memberCount;
};

struct ArrayInfo : TypeInfo {
    const char* xmlName;
    PropertyKind itemKind;
    const TypeInfo* itemType;
};

// Standard types of the runtime (XML Schema), registered by the type registry itself.
namespace builtin {
extern const TypeInfo String;
extern const TypeInfo WideString;
extern const TypeInfo Int;
extern const TypeInfo Long;
extern const TypeInfo Short;
extern const TypeInfo UnsignedByte;
extern const TypeInfo Boolean;
extern const TypeInfo Double;
extern const TypeInfo DateTime;
extern const TypeInfo Decimal;
extern const TypeInfo Variant;
extern const TypeInfo XmlDocument;
}  // namespace builtin

// The item type of an array descriptor; any other type (or null) as it is.
const TypeInfo* itemTypeOf(const TypeInfo* type);

// The builtin descriptor of a scalar kind (String..XmlDocument); null for the other kinds.
const TypeInfo* builtinTypeOf(PropertyKind kind);

// Invokable interfaces, as their declaration gives them.
enum class ParamPassing : quint8 { Const, Var, Out };

struct ParamInfo {
    const char* name;
    PropertyKind kind;
    const TypeInfo* type;
    ParamPassing passing;
    bool nullable = false;  // a value parameter the service declares nullable
};

struct MethodInfo {
    const char* name;
    const ParamInfo* params;
    int paramCount;
    bool hasResult;
    PropertyKind resultKind;
    const TypeInfo* resultType;
};

struct InterfaceInfo {
    const char* name;
    const char* unitName;
    const char* guid;
    const MethodInfo* methods;
    int methodCount;
};

}  // namespace platform::soap
