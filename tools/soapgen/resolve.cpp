/*
 * Ties the names in a parsed model to builtins or model types and refuses models that do not hold
 * together. The passes build on each other: array items are resolved first because array kinds
 * depend on them, then shapes are expanded so that their records have properties to check.
 * Properties and operation signatures follow, and last the C++ names are compared. Results are
 * stored under the addresses of types and operations, so those must stay where they are in the
 * model afterwards.
 */
#include "resolve.h"

#include <set>

namespace soapgen {

namespace {

// A full name wins over a short one. If namespaces A and B both have Status, "A.Status" is found
// at once, while "Status" matches two entries of byName and is refused rather than picked by
// chance.
const Type* find(const Model& model, const std::string& ref, const std::string& where) {
    if (const auto it = model.byFull.find(ref); it != model.byFull.end())
        return &model.types[it->second];
    const auto range = model.byName.equal_range(ref);
    if (range.first == range.second)
        throw Failure(where + ": unknown type '" + ref + "'");
    if (std::next(range.first) != range.second)
        throw Failure(where + ": '" + ref + "' names types of several namespaces; write it with its namespace");
    return &model.types[range.first->second];
}

// Builtin names are tried first, so a model type with the same short name can be reached only by
// its full name. The result has either `builtin` or `type` set. A named string keeps its type but
// has the same kind as a wide string.
Resolved resolveItem(const Model& model, const std::string& itemRef, const std::string& where) {
    Resolved r;
    if (!builtinKind(itemRef).empty()) {
        r.builtin = itemRef;
        r.kind = builtinKind(itemRef);
        return r;
    }
    r.type = find(model, itemRef, where);
    r.kind = r.type->kind == Kind::Record ? "Record"
        : r.type->kind == Kind::Enum      ? "Enumeration"
        : r.type->kind == Kind::NamedString ? "WideString"
                                          : "Array";
    return r;
}

// An array's kind by what its items are.
Resolved withArrayKind(const Model& model, Resolved r, const std::string& where) {
    if (r.kind != "Array")
        return r;
    // Needs model.items filled for every array, which the first pass of resolve() does; at() would
    // throw otherwise. An array whose items are arrays, or named strings, matches no case and is
    // refused.
    const Resolved& item = model.items.at(r.type);
    if (item.type && item.type->kind == Kind::Record) r.kind = "RecordArray";
    else if (item.type && item.type->kind == Kind::Enum) r.kind = "EnumArray";
    else if (item.builtin == "int") r.kind = "IntArray";
    else if (item.builtin == "string" || item.builtin == "widestring") r.kind = "StringArray";
    else if (item.builtin == "anyType") r.kind = "VariantArray";
    else if (item.builtin == "unsignedByte") r.kind = "ByteArray";
    else throw Failure(where + ": no array kind holds items of this type");
    return r;
}

// Finds the declared array type behind "array <item>". Items match when both type and builtin
// agree: builtins have a null type and differ by name, model types differ by address. With one
// "array Ids of int" in the model, "array int" gives Ids; a second array of int makes the short
// form ambiguous.
const Type* arrayOf(const Model& model, const Resolved& item, const std::string& where) {
    const Type* found = nullptr;
    for (const Type& t : model.types) {
        if (t.kind != Kind::Array)
            continue;
        const Resolved& i = model.items.at(&t);
        if (i.type == item.type && i.builtin == item.builtin) {
            if (found)
                throw Failure(where + ": several array types hold these items; name the array type");
            found = &t;
        }
    }
    if (!found)
        throw Failure(where + ": no array type holds these items");
    return found;
}

// Kinds whose properties the rule of "values required" leaves optional.
bool optionalUnderRequiredValues(const std::string& kind) {
    // Tested on the resolved kind, so a named string counts as WideString and stays optional,
    // while an Enumeration becomes required.
    return kind == "String" || kind == "WideString" || kind == "Record" || kind == "RecordArray" ||
           kind == "IntArray" || kind == "StringArray" || kind == "VariantArray" || kind == "EnumArray" ||
           kind == "ByteArray";
}

// For the "array" form the kind starts as plain "Array" and is refined like that of an array type
// given by name, so both spellings end with the same kind.
Resolved resolveProp(const Model& model, const Prop& p, const std::string& where) {
    return withArrayKind(model,
                         p.isArrayOf ? Resolved{"Array", arrayOf(model, resolveItem(model, p.typeRef, where), where), {}}
                                     : resolveItem(model, p.typeRef, where),
                         where);
}

}  // namespace

void resolve(Model& model) {
    // Must cover all arrays before any property is resolved, since arrayOf() and withArrayKind()
    // look up items of arrays declared anywhere in the model.
    for (const Type& t : model.types) {
        if (t.kind == Kind::Array)
            model.items[&t] = resolveItem(model, t.itemRef, t.where);
    }
    for (Type& t : model.types) {
        if (t.kind != Kind::Record || t.shape.empty())
            continue;
        const auto s = model.shapes.find(t.shape);
        if (s == model.shapes.end())
            throw Failure(t.where + ": unknown shape '" + t.shape + "'");
        // Works on a copy, as several records may use one shape. With parameter T and argument
        // Order, "Items array T" becomes an array of Order; a reference that merely contains T is
        // left alone.
        for (Prop p : s->second.props) {
            if (p.typeRef == s->second.param)
                p.typeRef = t.shapeArg;
            t.props.push_back(p);
        }
    }
    for (Type& t : model.types) {
        if (t.kind == Kind::Enum && t.members.empty())
            throw Failure(t.where + ": enumeration without members");
        if (t.kind != Kind::Record)
            continue;
        // Comes after the expansion, so a record made from a shape without properties fails here
        // too.
        if (t.props.empty())
            throw Failure(t.where + ": record without properties");
        std::set<std::string> seen;
        std::vector<Resolved> props;
        for (Prop& p : t.props) {
            const std::string where = model.files[t.file].path.filename().string() + ":" + std::to_string(p.line);
            if (!seen.insert(p.name).second)
                throw Failure(where + ": property " + p.name + " appears twice in " + t.full());
            // Pushed in step with t.props: entry n of the stored list belongs to property n of the
            // record.
            props.push_back(resolveProp(model, p, where));
            // ByteArray is left out on purpose of the kinds allowed here, so 'noitemname' on bytes
            // is refused along with single values.
            if (p.noItemName && props.back().kind != "RecordArray" && props.back().kind != "IntArray" &&
                props.back().kind != "StringArray" && props.back().kind != "VariantArray" &&
                props.back().kind != "EnumArray")
                throw Failure(where + ": 'noitemname' is for an array whose items travel as elements");
            // Changes the property in the model itself, so later readers of `required` need not
            // know about "values required". It only ever sets the flag; one written in the schema
            // stays.
            if (t.valuesRequired && !optionalUnderRequiredValues(props.back().kind))
                p.required = true;
        }
        model.properties[&t] = props;
    }
    for (const Interface& i : model.interfaces) {
        std::set<std::string> operations;
        for (const Operation& op : i.operations) {
            const std::string where = model.files[i.file].path.filename().string() + ":" + std::to_string(op.line);
            if (!operations.insert(op.name).second)
                throw Failure(where + ": operation " + op.name + " appears twice in " + i.name);
            std::set<std::string> names;
            // Holds the parameters in order and then the result, if there is one: two parameters
            // and a result give three entries. A reader needs op.resultRef to tell whether the
            // last entry is the result.
            std::vector<Resolved> signature;
            for (const Param& p : op.params) {
                if (!names.insert(p.name).second)
                    throw Failure(where + ": parameter " + p.name + " appears twice");
                signature.push_back(withArrayKind(model, resolveItem(model, p.typeRef, where), where));
                static const std::set<std::string> values = {"Int", "Long", "Short", "UnsignedByte", "Boolean",
                                                             "Double", "DateTime", "Decimal"};
                // Tested on the resolved kind, so enumerations, strings, records and arrays cannot
                // be marked nullable.
                if (p.nullable && !values.count(signature.back().kind))
                    throw Failure(where + ": only a value parameter is marked nullable, not " + p.name);
            }
            if (!op.resultRef.empty()) {
                signature.push_back(withArrayKind(model, resolveItem(model, op.resultRef, where), where));
                if (op.resultElement) {
                    if (!signature.back().type || !signature.back().type->withElement())
                        throw Failure(where + ": " + op.resultRef + " has no element class");
                    signature.back().element = true;
                }
            }
            model.signatures[&op] = signature;
        }
    }
    // Full names are already unique, but two different ones may still mangle to the same C++ name.
    // Every pair is compared, across all files, and the failure gives the place of one type and
    // the names of both.
    for (const auto& [name, index] : model.byFull) {
        const std::string m = mangled(name);
        for (const auto& [other, j] : model.byFull) {
            if (other != name && mangled(other) == m)
                throw Failure(model.types[index].where + ": " + name + " and " + other + " give one C++ name");
        }
    }
}

}  // namespace soapgen
