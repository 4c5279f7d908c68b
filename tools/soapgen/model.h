#pragma once
// The model soapgen works on: the types the schema files describe (filled by parse), what their
// properties and array items refer to (filled by resolve), read by emit.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace soapgen {

namespace fs = std::filesystem;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Prop {
    std::string name;
    std::string typeRef;  // builtin, type reference or shape parameter
    bool isArrayOf = false;
    bool nillable = false, secret = false, required = false, unbounded = false, unqualified = false;
    bool noItemName = false;  // an array whose item name is not registered
    int explicitFlags = -1;
    int line = 0;
};

struct Shape {
    std::string name, param;
    std::vector<Prop> props;
};

enum class Kind { Record, Enum, Array, NamedString };

struct Type {
    Kind kind = Kind::Record;
    // role: "" (data contract), "arrays", "message", "service", "safetrace", "pamcard", "ravex" or "uri"
    // (then `uri` holds the namespace itself). `name` is the C++ name; `xmlName` is set only when
    // the XML name differs from it.
    std::string ns, name, role, uri, xmlName;
    std::vector<Prop> props;
    std::vector<std::string> members;
    std::string itemRef;
    std::string shape, shapeArg;
    unsigned contracts = 0;
    bool qualified = false;
    bool element = false;         // a record with an element class outside the family
    bool valuesRequired = false;  // the flag rule of "values required"
    size_t file = 0;
    std::string where;

    std::string full() const { return ns + "." + name; }
    const std::string& xml() const { return xmlName.empty() ? name : xmlName; }
    // The transport platform's family: records have an element class beside the data class.
    bool family() const { return role.empty() || role == "arrays" || role == "message"; }
    bool withElement() const { return kind == Kind::Record && (family() || element); }
};

// One registration of the catalogue, in file order: a type (with its item names and, unless
// placed apart, its element class), or the element class of a record placed apart.
struct CatalogueStep {
    size_t type = 0;
    bool elementOnly = false;
    size_t file = 0;
};

enum class Passing { Const, Var, Out };

struct Param {
    std::string name, typeRef;
    Passing passing = Passing::Const;
    bool nullable = false;  // a value parameter the service declares nullable
};

struct Operation {
    std::string name;
    std::vector<Param> params;
    std::string resultRef;  // empty: no result
    bool resultElement = false;  // the result is the element class of the record `resultRef`
    int line = 0;
};

struct Interface {
    std::string name, unit, guid;
    std::vector<Operation> operations;
    size_t file = 0;
    std::string where;

    std::string full() const { return unit + "." + name; }
};

struct SchemaFile {
    fs::path path;
    std::string stem, group;
    // The include prefix of the folder whose file this is, when it is another folder's: its types
    // can be named here, and are emitted there.
    std::string usedFrom;
};

// What a property or an array item refers to.
struct Resolved {
    std::string kind;            // PropertyKind name
    const Type* type = nullptr;  // model type (record, enum or array)
    std::string builtin;         // builtin name when the type is one
    bool element = false;        // the element class of the record `type`
};

struct Model {
    std::vector<SchemaFile> files;
    std::vector<Type> types;
    std::vector<Interface> interfaces;
    std::map<std::string, Shape> shapes;
    std::map<std::string, size_t> byFull;
    std::multimap<std::string, size_t> byName;  // by C++ name
    std::multimap<std::string, size_t> byXml;
    std::vector<CatalogueStep> steps;
    std::set<size_t> elementsApart;  // records whose element class has a step of its own
    std::map<const Type*, std::vector<Resolved>> properties;  // per record, after resolve
    std::map<const Type*, Resolved> items;                    // per array, after resolve
    // Per operation of an interface, after resolve: its parameters, then its result if any.
    std::map<const Operation*, std::vector<Resolved>> signatures;

    // A type of this folder, not of a folder it uses.
    bool own(const Type& t) const { return files[t.file].usedFrom.empty(); }
    // The include prefixes of the folders used, in the order first given.
    std::vector<std::string> usedFolders() const {
        std::vector<std::string> out;
        for (const SchemaFile& f : files) {
            if (!f.usedFrom.empty() && std::find(out.begin(), out.end(), f.usedFrom) == out.end())
                out.push_back(f.usedFrom);
        }
        return out;
    }
};

// The C++ identifier of a full type name: its points become underscores.
std::string mangled(const std::string& full);

// The PropertyKind name of a builtin type.
std::string builtinKind(const std::string& builtin);

}  // namespace soapgen
