// soapgen: turns the type descriptions of the SOAP data model (*.schema) into C++ data classes,
// their property tables and the catalogue the registrations read.
//
//   soapgen <output folder> <file.schema>...
//
// A schema file, line by line ('#' starts a comment; property and member lines are indented):
//
//   group <Name>                         the catalogue group of this file (first directive)
//   namespace <CLR namespace> [arrays|message]
//                                        namespace of what follows; "arrays" and "message" mark
//                                        the serialization-arrays and message namespaces
//   enum <Name> by <contracts> [qualified]
//       <member> <member> ...            members in ordinal order, as they travel
//   array <Name> of <type> by <contracts>
//   record <Name> by <contracts>
//       <Property> <type> [nillable] [secret] [required] [unbounded] [unqualified] [flags=<n>]
//   record <Name> = <Shape> <type> by <contracts>
//   shape <Shape> <Param>                properties of a generic envelope, <Param> standing for
//       <Property> <type or Param>       the type argument
//
// <contracts> is a list of nfe, cte, mdfe, cargas. A <type> is a builtin (string, widestring,
// int, long, short, unsignedByte, boolean, double, dateTime, decimal, anyType, xml), "array <item>",
// or a type of the model by its XML name where no other namespace has that name, else by its
// namespace and name joined with a point. Properties are written in wire order.
//
// Output: soap/common/gerado/<file>.h per schema file, modelo_fwd.h, descritores.h, tipos.h and
// src/<file>.cpp, src/catalogo.cpp. Files whose content did not change are left untouched.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Prop {
    std::string name;
    std::string typeRef;  // builtin, type reference or shape parameter
    bool isArrayOf = false;
    bool nillable = false, secret = false, required = false, unbounded = false, unqualified = false;
    int explicitFlags = -1;
    int line = 0;
};

struct Shape {
    std::string name, param;
    std::vector<Prop> props;
};

enum class Kind { Record, Enum, Array };

struct Type {
    Kind kind = Kind::Record;
    std::string ns, name, role;  // role: "" (data contract), "arrays", "message"
    std::vector<Prop> props;
    std::vector<std::string> members;
    std::string itemRef;
    std::string shape, shapeArg;
    unsigned contracts = 0;
    bool qualified = false;
    size_t file = 0;
    std::string where;

    std::string full() const { return ns + "." + name; }
};

struct SchemaFile {
    fs::path path;
    std::string stem, group;
};

// ---------------------------------------------------------------------------------------------

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

unsigned contractBit(const std::string& c, const std::string& where) {
    if (c == "nfe") return 1;
    if (c == "cte") return 2;
    if (c == "mdfe") return 4;
    if (c == "cargas") return 8;
    throw Failure(where + ": unknown contract '" + c + "'");
}

const std::set<std::string> kBuiltins = {"string", "widestring", "int", "long", "short",
                                         "unsignedByte", "boolean", "double", "dateTime",
                                         "decimal", "anyType", "xml"};

const std::set<std::string> kReserved = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
    // Qt's keyword macros
    "signals", "slots", "emit", "foreach", "forever", "Q_SIGNALS", "Q_SLOTS", "Q_EMIT",
    // names the generated classes use themselves
    "staticClassInfo"};

std::string cppName(const std::string& name) {
    return kReserved.count(name) ? name + "_" : name;
}

std::string mangled(const std::string& full) {
    std::string out;
    for (char c : full)
        out += (c == '.') ? '_' : c;
    return out;
}

std::string cppNamespace(const std::string& ns) {
    std::string out;
    for (char c : ns) {
        if (c == '.')
            out += "::";
        else
            out += c;
    }
    return out;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

void writeIfChanged(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == content)
                return;
        }
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        throw Failure("cannot write " + path.string());
}

// ---------------------------------------------------------------------------------------------

class Model {
public:
    void parse(const fs::path& path);
    void resolve();
    void emit(const fs::path& outDir) const;

private:
    struct Resolved {
        std::string kind;            // PropertyKind name
        const Type* type = nullptr;  // model type (record, enum or array)
        std::string builtin;         // builtin name when the type is one
    };

    Prop parseProp(const std::vector<std::string>& w, const std::string& where) const;
    const Type* find(const std::string& ref, const std::string& where) const;
    Resolved resolveProp(const Prop& p, const std::string& where) const;
    Resolved resolveItem(const std::string& itemRef, const std::string& where) const;
    const Type* arrayOf(const Resolved& item, const std::string& where) const;
    static std::string builtinKind(const std::string& b);
    static std::string builtinDescriptor(const std::string& b);
    std::string descriptorRef(const Resolved& r) const;
    int flagsOf(const Prop& p, const Resolved& r) const;
    std::string cppType(const Type& t) const;
    bool xmlNameShared(const Type& t) const;

    struct Accessor {
        std::string getter, setter, getType, setType, getBody, setBody;
    };
    std::vector<Accessor> accessors(const Type& t) const;

    std::string emitHeader(size_t file) const;
    std::string emitSource(size_t file) const;
    std::string emitForward() const;
    std::string emitDescriptors() const;
    std::string emitUmbrella() const;
    std::string emitCatalogue() const;

    std::vector<SchemaFile> files_;
    std::vector<Type> types_;
    std::map<std::string, Shape> shapes_;
    std::map<std::string, size_t> byFull_;
    std::multimap<std::string, size_t> byXml_;
    std::map<const Type*, std::vector<Resolved>> resolved_;  // per record: its properties
    std::map<const Type*, Resolved> items_;                  // per array: its item
};

Prop Model::parseProp(const std::vector<std::string>& w, const std::string& where) const {
    if (w.size() < 2)
        throw Failure(where + ": a property needs a name and a type");
    Prop p;
    p.name = w[0];
    size_t i = 1;
    if (w[1] == "array") {
        if (w.size() < 3)
            throw Failure(where + ": 'array' needs an item type");
        p.isArrayOf = true;
        p.typeRef = w[2];
        i = 3;
    } else {
        p.typeRef = w[1];
        i = 2;
    }
    for (; i < w.size(); ++i) {
        const std::string& m = w[i];
        if (m == "nillable") p.nillable = true;
        else if (m == "secret") p.secret = true;
        else if (m == "required") p.required = true;
        else if (m == "unbounded") p.unbounded = true;
        else if (m == "unqualified") p.unqualified = true;
        else if (m.rfind("flags=", 0) == 0) p.explicitFlags = std::stoi(m.substr(6));
        else throw Failure(where + ": unknown property modifier '" + m + "'");
    }
    return p;
}

void Model::parse(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path.string());
    SchemaFile file{path, path.stem().string(), {}};
    const size_t fileIndex = files_.size();
    files_.push_back(file);

    std::string ns, role;
    Type* current = nullptr;
    Shape* shape = nullptr;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path.filename().string() + ":" + std::to_string(number);
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto w = words(line);
        if (w.empty())
            continue;
        const bool indented = line[0] == ' ' || line[0] == '\t';

        if (indented) {
            if (shape) {
                shape->props.push_back(parseProp(w, where));
                shape->props.back().line = number;
            } else if (current && current->kind == Kind::Enum) {
                current->members.insert(current->members.end(), w.begin(), w.end());
            } else if (current && current->kind == Kind::Record && current->shape.empty()) {
                current->props.push_back(parseProp(w, where));
                current->props.back().line = number;
            } else {
                throw Failure(where + ": indented line outside an enum, record or shape");
            }
            continue;
        }

        current = nullptr;
        shape = nullptr;
        const std::string& d = w[0];
        if (d == "group") {
            if (w.size() != 2 || !files_[fileIndex].group.empty())
                throw Failure(where + ": one 'group <Name>' per file");
            files_[fileIndex].group = w[1];
            continue;
        }
        if (files_[fileIndex].group.empty())
            throw Failure(where + ": the file must start with 'group <Name>'");
        if (d == "namespace") {
            if (w.size() < 2 || w.size() > 3)
                throw Failure(where + ": namespace <CLR namespace> [arrays|message]");
            ns = w[1];
            role = w.size() == 3 ? w[2] : "";
            if (!role.empty() && role != "arrays" && role != "message")
                throw Failure(where + ": unknown namespace role '" + role + "'");
            continue;
        }
        if (d == "shape") {
            if (w.size() != 3)
                throw Failure(where + ": shape <Name> <Param>");
            shape = &shapes_[w[1]];
            shape->name = w[1];
            shape->param = w[2];
            continue;
        }
        if (d != "enum" && d != "record" && d != "array")
            throw Failure(where + ": unknown directive '" + d + "'");
        if (ns.empty())
            throw Failure(where + ": no namespace given yet");
        if (w.size() < 2)
            throw Failure(where + ": a type needs a name");

        Type t;
        t.kind = d == "enum" ? Kind::Enum : d == "record" ? Kind::Record : Kind::Array;
        t.ns = ns;
        t.role = role;
        t.name = w[1];
        t.file = fileIndex;
        t.where = where;
        size_t i = 2;
        if (t.kind == Kind::Array) {
            if (w.size() < 4 || w[2] != "of")
                throw Failure(where + ": array <Name> of <type> by <contracts>");
            t.itemRef = w[3];
            i = 4;
        } else if (t.kind == Kind::Record && w.size() > 2 && w[2] == "=") {
            if (w.size() < 5)
                throw Failure(where + ": record <Name> = <Shape> <type> by <contracts>");
            t.shape = w[3];
            t.shapeArg = w[4];
            i = 5;
        }
        if (i >= w.size() || w[i] != "by")
            throw Failure(where + ": expected 'by <contracts>'");
        for (++i; i < w.size(); ++i) {
            if (w[i] == "qualified")
                t.qualified = true;
            else
                t.contracts |= contractBit(w[i], where);
        }
        if (!t.contracts)
            throw Failure(where + ": no contract after 'by'");
        if (byFull_.count(t.full()))
            throw Failure(where + ": " + t.full() + " is defined twice");
        byFull_[t.full()] = types_.size();
        byXml_.emplace(t.name, types_.size());
        types_.push_back(std::move(t));
        current = &types_.back();
    }
    if (files_[fileIndex].group.empty())
        throw Failure(path.string() + ": no group");
}

const Type* Model::find(const std::string& ref, const std::string& where) const {
    if (const auto it = byFull_.find(ref); it != byFull_.end())
        return &types_[it->second];
    const auto range = byXml_.equal_range(ref);
    if (range.first == range.second)
        throw Failure(where + ": unknown type '" + ref + "'");
    if (std::next(range.first) != range.second)
        throw Failure(where + ": '" + ref + "' names types of several namespaces; write it with its namespace");
    return &types_[range.first->second];
}

std::string Model::builtinKind(const std::string& b) {
    static const std::map<std::string, std::string> kinds = {
        {"string", "String"},   {"widestring", "WideString"}, {"int", "Int"},
        {"long", "Long"},       {"short", "Short"},           {"unsignedByte", "UnsignedByte"},
        {"boolean", "Boolean"}, {"double", "Double"},         {"dateTime", "DateTime"},
        {"decimal", "Decimal"}, {"anyType", "Variant"},       {"xml", "XmlDocument"}};
    return kinds.at(b);
}

std::string Model::builtinDescriptor(const std::string& b) {
    return "&platform::soap::builtin::" + builtinKind(b);
}

Model::Resolved Model::resolveItem(const std::string& itemRef, const std::string& where) const {
    Resolved r;
    if (kBuiltins.count(itemRef)) {
        r.builtin = itemRef;
        r.kind = builtinKind(itemRef);
        return r;
    }
    r.type = find(itemRef, where);
    r.kind = r.type->kind == Kind::Record ? "Record" : r.type->kind == Kind::Enum ? "Enumeration" : "Array";
    return r;
}

const Type* Model::arrayOf(const Resolved& item, const std::string& where) const {
    const Type* found = nullptr;
    for (const Type& t : types_) {
        if (t.kind != Kind::Array)
            continue;
        const Resolved& i = items_.at(&t);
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

Model::Resolved Model::resolveProp(const Prop& p, const std::string& where) const {
    Resolved r = p.isArrayOf ? Resolved{"Array", arrayOf(resolveItem(p.typeRef, where), where), {}}
                             : resolveItem(p.typeRef, where);
    if (r.kind == "Array") {
        const Resolved& item = items_.at(r.type);
        if (item.type && item.type->kind == Kind::Record) r.kind = "RecordArray";
        else if (item.type && item.type->kind == Kind::Enum) r.kind = "EnumArray";
        else if (item.builtin == "int") r.kind = "IntArray";
        else if (item.builtin == "string" || item.builtin == "widestring") r.kind = "StringArray";
        else if (item.builtin == "anyType") r.kind = "VariantArray";
        else if (item.builtin == "unsignedByte") r.kind = "ByteArray";
        else throw Failure(where + ": no array kind holds items of this type");
    }
    return r;
}

int Model::flagsOf(const Prop& p, const Resolved& r) const {
    if (p.explicitFlags >= 0)
        return p.explicitFlags;
    static const std::set<std::string> byReference = {"String", "WideString", "Record", "RecordArray",
                                                      "IntArray", "StringArray", "VariantArray",
                                                      "EnumArray", "ByteArray", "Variant", "XmlDocument"};
    int flags = byReference.count(r.kind) ? 5 : 1;
    if (p.nillable) flags |= 4;
    if (p.unbounded) flags |= 2;
    if (p.unqualified) flags |= 8;
    if (p.required) flags &= ~1;
    return flags;
}

void Model::resolve() {
    for (const Type& t : types_) {
        if (t.kind == Kind::Array)
            items_[&t] = resolveItem(t.itemRef, t.where);
    }
    for (Type& t : types_) {
        if (t.kind != Kind::Record || t.shape.empty())
            continue;
        const auto s = shapes_.find(t.shape);
        if (s == shapes_.end())
            throw Failure(t.where + ": unknown shape '" + t.shape + "'");
        for (Prop p : s->second.props) {
            if (p.typeRef == s->second.param)
                p.typeRef = t.shapeArg;
            t.props.push_back(p);
        }
    }
    for (const Type& t : types_) {
        if (t.kind == Kind::Enum && t.members.empty())
            throw Failure(t.where + ": enumeration without members");
        if (t.kind != Kind::Record)
            continue;
        if (t.props.empty())
            throw Failure(t.where + ": record without properties");
        std::set<std::string> seen;
        std::vector<Resolved> props;
        for (const Prop& p : t.props) {
            const std::string where = files_[t.file].path.filename().string() + ":" + std::to_string(p.line);
            if (!seen.insert(p.name).second)
                throw Failure(where + ": property " + p.name + " appears twice in " + t.full());
            props.push_back(resolveProp(p, where));
        }
        resolved_[&t] = props;
    }
    for (const auto& [name, index] : byFull_) {
        const std::string m = mangled(name);
        for (const auto& [other, j] : byFull_) {
            if (other != name && mangled(other) == m)
                throw Failure(types_[index].where + ": " + name + " and " + other + " give one C++ name");
        }
    }
}

bool Model::xmlNameShared(const Type& t) const {
    return byXml_.count(t.name) > 1;
}

std::string Model::cppType(const Type& t) const {
    return "::" + cppNamespace(t.ns) + "::" + t.name;
}

std::string Model::descriptorRef(const Resolved& r) const {
    if (!r.builtin.empty())
        return builtinDescriptor(r.builtin);
    return "&::descritores::" + mangled(r.type->full());
}

// ---------------------------------------------------------------------------------------------
// Emission

constexpr const char* kBanner = "// Generated by soapgen from the type descriptions of soap/common/tipos; do not edit.\n";

void openNamespace(std::ostringstream& out, std::string& open, const std::string& ns) {
    if (open == ns)
        return;
    if (!open.empty())
        out << "}  // namespace " << cppNamespace(open) << "\n\n";
    if (!ns.empty())
        out << "namespace " << cppNamespace(ns) << " {\n\n";
    open = ns;
}

std::string Model::emitForward() const {
    std::ostringstream out;
    out << "#pragma once\n" << kBanner << "// Forward declarations of every type of the model.\n\n";
    std::string open;
    std::map<std::string, std::vector<const Type*>> byNs;
    std::vector<std::string> order;
    for (const Type& t : types_) {
        if (!byNs.count(t.ns))
            order.push_back(t.ns);
        byNs[t.ns].push_back(&t);
    }
    for (const std::string& ns : order) {
        openNamespace(out, open, ns);
        for (const Type* t : byNs[ns]) {
            if (t->kind == Kind::Record)
                out << "class " << t->name << ";\nclass " << t->name << "Element;\n";
            else if (t->kind == Kind::Enum)
                out << "enum class " << t->name << " : int;\n";
            else
                out << "struct " << t->name << ";\n";
        }
        out << "\n";
    }
    openNamespace(out, open, "");
    return out.str();
}

std::string Model::emitDescriptors() const {
    std::ostringstream out;
    out << "#pragma once\n" << kBanner
        << "// The descriptors of every type of the model, defined as constant tables.\n\n"
        << "#include \"soap/type_info.h\"\n\nnamespace descritores {\n\n";
    for (const Type& t : types_) {
        const std::string m = mangled(t.full());
        if (t.kind == Kind::Record)
            out << "extern const platform::soap::ClassInfo " << m << ";\n"
                << "extern const platform::soap::ClassInfo " << m << "__Element;\n";
        else if (t.kind == Kind::Enum)
            out << "extern const platform::soap::EnumInfo " << m << ";\n";
        else
            out << "extern const platform::soap::ArrayInfo " << m << ";\n";
    }
    out << "\n}  // namespace descritores\n";
    return out.str();
}


std::vector<Model::Accessor> Model::accessors(const Type& t) const {
    std::vector<Accessor> out;
    const auto& props = resolved_.at(&t);
    std::set<std::string> setters;
    for (size_t i = 0; i < t.props.size(); ++i) {
        const Prop& p = t.props[i];
        const Resolved& r = props[i];
        Accessor a;
        a.getter = cppName(p.name);
        if (a.getter == t.name)
            a.getter += "_";
        a.setter = "set" + p.name;
        a.setter[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(a.setter[3])));
        if (!setters.insert(a.setter).second)
            a.setter = "set" + p.name;
        setters.insert(a.setter);
        const std::string n = std::to_string(i);
        const auto plain = [&](const std::string& type, const std::string& param) {
            a.getType = a.setType = param;
            a.getBody = "return valueRef<" + type + ">(" + n + ");";
            a.setBody = "setValueAt(" + n + ", " + type + "(value));";
        };
        if (r.kind == "String" || r.kind == "WideString") plain("QString", "const QString&");
        else if (r.kind == "Int") plain("qint32", "qint32");
        else if (r.kind == "Long") plain("qint64", "qint64");
        else if (r.kind == "Short") plain("qint16", "qint16");
        else if (r.kind == "UnsignedByte") plain("quint8", "quint8");
        else if (r.kind == "Boolean") plain("bool", "bool");
        else if (r.kind == "Double") plain("double", "double");
        else if (r.kind == "DateTime") plain("platform::soap::XSDateTime", "const platform::soap::XSDateTime&");
        else if (r.kind == "Decimal") plain("platform::soap::XSDecimal", "const platform::soap::XSDecimal&");
        else if (r.kind == "Variant") plain("QVariant", "const QVariant&");
        else if (r.kind == "XmlDocument") plain("QDomDocument", "const QDomDocument&");
        else if (r.kind == "IntArray") plain("QList<qint32>", "const QList<qint32>&");
        else if (r.kind == "StringArray") plain("QStringList", "const QStringList&");
        else if (r.kind == "VariantArray") plain("QVariantList", "const QVariantList&");
        else if (r.kind == "ByteArray") plain("QByteArray", "const QByteArray&");
        else if (r.kind == "Enumeration") {
            a.getType = a.setType = cppType(*r.type);
            a.getBody = "return static_cast<" + a.getType + ">(valueRef<qint32>(" + n + "));";
            a.setBody = "setValueAt(" + n + ", static_cast<qint32>(value));";
        } else if (r.kind == "Record") {
            a.getType = a.setType = cppType(*r.type) + "*";
            a.getBody = "return static_cast<" + a.getType + ">(objectAt(" + n + "));";
            a.setBody = "setObjectAt(" + n + ", value);";
        } else if (r.kind == "RecordArray") {
            const std::string item = cppType(*items_.at(r.type).type);
            a.getType = "QList<" + item + "*>";
            a.setType = "const " + a.getType + "&";
            a.getBody = "return objectsAs<" + item + ">(" + n + ");";
            a.setBody = "setObjectsFrom(" + n + ", value);";
        } else if (r.kind == "EnumArray") {
            const std::string item = cppType(*items_.at(r.type).type);
            a.getType = "QList<" + item + ">";
            a.setType = "const " + a.getType + "&";
            a.getBody = a.getType + " out; for (qint32 v : valueRef<QList<qint32>>(" + n +
                        ")) out.append(static_cast<" + item + ">(v)); return out;";
            a.setBody = "QList<qint32> in; for (" + item + " v : value) in.append(static_cast<qint32>(v)); setValueAt(" +
                        n + ", in);";
        } else {
            throw Failure(t.where + ": no accessor for kind " + r.kind);
        }
        out.push_back(a);
    }
    return out;
}

std::string Model::emitHeader(size_t file) const {
    std::ostringstream out;
    out << "#pragma once\n" << kBanner << "// Group " << files_[file].group << ".\n\n"
        << "#include \"soap/common/gerado/modelo_fwd.h\"\n"
        << "#include \"soap/remotable.h\"\n\n";
    std::string open;
    for (const Type& t : types_) {
        if (t.file != file)
            continue;
        openNamespace(out, open, t.ns);
        if (t.kind == Kind::Enum) {
            out << "// " << t.full() << "\nenum class " << t.name << " : int {\n";
            for (const std::string& m : t.members)
                out << "    " << cppName(m) << ",\n";
            out << "};\nconst platform::soap::EnumInfo& soapEnumInfo(" << t.name << ");\n\n";
            continue;
        }
        if (t.kind == Kind::Array) {
            out << "// " << t.full() << "\nstruct " << t.name
                << " {\n    static const platform::soap::ArrayInfo& staticTypeInfo();\n};\n\n";
            continue;
        }
        out << "// " << t.full() << "\nclass " << t.name << " : public platform::soap::Remotable {\npublic:\n"
            << "    " << t.name << "();\n"
            << "    static const platform::soap::ClassInfo& staticClassInfo();\n\n";
        const auto acc = accessors(t);
        for (size_t i = 0; i < t.props.size(); ++i) {
            out << "    " << acc[i].getType << " " << acc[i].getter << "() const;\n"
                << "    void " << acc[i].setter << "(" << acc[i].setType << " value);\n";
            if (!t.props[i].required)
                out << "    bool " << t.props[i].name << "_Specified() const;\n";
        }
        out << "\nprotected:\n    explicit " << t.name << "(const platform::soap::ClassInfo& info);\n};\n\n"
            << "// The element class of " << t.full() << ": registered beside it, used by no property.\n"
            << "class " << t.name << "Element final : public " << t.name << " {\npublic:\n"
            << "    " << t.name << "Element();\n"
            << "    static const platform::soap::ClassInfo& staticClassInfo();\n};\n\n";
    }
    openNamespace(out, open, "");
    return out.str();
}

std::string Model::emitSource(size_t file) const {
    std::ostringstream out;
    out << kBanner << "\n#include \"soap/common/gerado/tipos.h\"\n#include \"soap/common/gerado/descritores.h\"\n\n"
        << "using K = platform::soap::PropertyKind;\n\n";

    // Descriptors, constant-initialised.
    out << "namespace descritores {\n\n";
    for (const Type& t : types_) {
        if (t.file != file)
            continue;
        const std::string m = mangled(t.full());
        if (t.kind == Kind::Enum) {
            out << "namespace {\nconst char* const members_" << m << "[] = {";
            for (size_t i = 0; i < t.members.size(); ++i)
                out << (i ? ", " : "") << quoted(t.members[i]);
            out << "};\n}  // namespace\n"
                << "constinit const platform::soap::EnumInfo " << m << "{{platform::soap::TypeKind::Enumeration, "
                << quoted(t.full()) << "}, " << quoted(t.name) << ", members_" << m << ", " << t.members.size()
                << "};\n\n";
        } else if (t.kind == Kind::Array) {
            const Resolved& item = items_.at(&t);
            out << "constinit const platform::soap::ArrayInfo " << m << "{{platform::soap::TypeKind::Array, "
                << quoted(t.full()) << "}, " << quoted(t.name) << ", K::" << item.kind << ", "
                << descriptorRef(item) << "};\n\n";
        } else {
            const auto& props = resolved_.at(&t);
            out << "namespace {\nconst platform::soap::PropertyInfo properties_" << m << "[] = {\n";
            for (size_t i = 0; i < t.props.size(); ++i) {
                const Prop& p = t.props[i];
                const Resolved& r = props[i];
                out << "    {" << quoted(p.name) << ", K::" << r.kind << ", " << flagsOf(p, r) << ", "
                    << (p.required ? "false" : "true") << ", " << (p.secret ? "true" : "false") << ", "
                    << descriptorRef(r) << "},\n";
            }
            out << "};\n"
                << "platform::soap::Remotable* create_" << m << "() { return new " << cppType(t) << "; }\n"
                << "platform::soap::Remotable* create_" << m << "__Element() { return new " << cppType(t)
                << "Element; }\n}  // namespace\n"
                << "constinit const platform::soap::ClassInfo " << m << "{{platform::soap::TypeKind::Class, "
                << quoted(t.full()) << "}, " << quoted(t.name) << ", properties_" << m << ", " << t.props.size()
                << ", &create_" << m << ", nullptr};\n"
                << "constinit const platform::soap::ClassInfo " << m << "__Element{{platform::soap::TypeKind::Class, "
                << quoted(t.full() + "Element") << "}, " << quoted(t.name) << ", properties_" << m << ", "
                << t.props.size() << ", &create_" << m << "__Element, &" << m << "};\n\n";
        }
    }
    out << "}  // namespace descritores\n\n";

    // Classes.
    std::string open;
    for (const Type& t : types_) {
        if (t.file != file)
            continue;
        openNamespace(out, open, t.ns);
        const std::string d = "::descritores::" + mangled(t.full());
        if (t.kind == Kind::Enum) {
            out << "const platform::soap::EnumInfo& soapEnumInfo(" << t.name << ") { return " << d << "; }\n\n";
            continue;
        }
        if (t.kind == Kind::Array) {
            out << "const platform::soap::ArrayInfo& " << t.name << "::staticTypeInfo() { return " << d << "; }\n\n";
            continue;
        }
        const std::string c = t.name;
        out << c << "::" << c << "() : " << c << "(" << d << ") {}\n"
            << c << "::" << c << "(const platform::soap::ClassInfo& info) : platform::soap::Remotable(info) {}\n"
            << "const platform::soap::ClassInfo& " << c << "::staticClassInfo() { return " << d << "; }\n"
            << c << "Element::" << c << "Element() : " << c << "(" << d << "__Element) {}\n"
            << "const platform::soap::ClassInfo& " << c << "Element::staticClassInfo() { return " << d
            << "__Element; }\n";
        const auto acc = accessors(t);
        for (size_t i = 0; i < t.props.size(); ++i) {
            const Accessor& a = acc[i];
            out << a.getType << " " << c << "::" << a.getter << "() const { " << a.getBody << " }\n"
                << "void " << c << "::" << a.setter << "(" << a.setType << " value) { " << a.setBody << " }\n";
            if (!t.props[i].required)
                out << "bool " << c << "::" << t.props[i].name << "_Specified() const { return isSpecified(" << i
                    << "); }\n";
        }
        out << "\n";
    }
    openNamespace(out, open, "");
    return out.str();
}

std::string Model::emitUmbrella() const {
    std::ostringstream out;
    out << "#pragma once\n" << kBanner << "// Every type of the model.\n\n";
    for (const SchemaFile& f : files_)
        out << "#include \"soap/common/gerado/" << f.stem << ".h\"\n";
    return out.str();
}

std::string Model::emitCatalogue() const {
    std::ostringstream out;
    out << kBanner << "\n#include \"soap/common/modelo_tipos.h\"\n#include \"soap/common/gerado/descritores.h\"\n\n"
        << "namespace {\n\n";
    for (size_t f = 0; f < files_.size(); ++f) {
        out << "const DescricaoTipo tipos_" << files_[f].group << "[] = {\n";
        for (const Type& t : types_) {
            if (t.file != f)
                continue;
            const std::string m = mangled(t.full());
            const std::string role = t.role == "arrays" ? "PapelNamespace::SerializacaoArrays"
                : t.role == "message" ? "PapelNamespace::Mensagem"
                                      : "PapelNamespace::DataContract";
            const bool shared = xmlNameShared(t);
            std::string internal, external = "nullptr", element = "nullptr", elementInternal = "nullptr",
                                  elementExternal = "nullptr";
            if (t.kind == Kind::Record) {
                // A data class's internal name always differs from its XML name.
                internal = quoted(t.full());
                external = quoted(t.name);
                element = "&descritores::" + m + "__Element";
                if (shared) {
                    elementInternal = quoted(t.full() + "Element");
                    elementExternal = quoted(t.name);
                } else {
                    elementInternal = quoted(t.name);
                }
            } else if (shared || t.qualified) {
                internal = quoted(t.full());
                external = quoted(t.name);
            } else {
                internal = quoted(t.name);
            }
            out << "    {&descritores::" << m << ", " << role << ", " << quoted(t.ns) << ", " << internal << ", "
                << external << ", " << element << ", " << elementInternal << ", " << elementExternal << ", "
                << t.contracts << "},\n";
        }
        out << "};\n\n";
    }
    out << "const GrupoTipos grupos[] = {\n";
    for (const SchemaFile& f : files_)
        out << "    {" << quoted(f.group) << ", tipos_" << f.group << "},\n";
    out << "};\n\n}  // namespace\n\n"
        << "std::span<const GrupoTipos> gruposModeloComum() {\n    return grupos;\n}\n";
    return out.str();
}

void Model::emit(const fs::path& outDir) const {
    const fs::path inc = outDir / "include" / "soap" / "common" / "gerado";
    const fs::path src = outDir / "src";
    writeIfChanged(inc / "modelo_fwd.h", emitForward());
    writeIfChanged(inc / "descritores.h", emitDescriptors());
    writeIfChanged(inc / "tipos.h", emitUmbrella());
    for (size_t f = 0; f < files_.size(); ++f) {
        writeIfChanged(inc / (files_[f].stem + ".h"), emitHeader(f));
        writeIfChanged(src / (files_[f].stem + ".cpp"), emitSource(f));
    }
    writeIfChanged(src / "catalogo.cpp", emitCatalogue());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: soapgen <output folder> <file.schema>...\n";
        return 2;
    }
    try {
        Model model;
        for (int i = 2; i < argc; ++i)
            model.parse(argv[i]);
        model.resolve();
        model.emit(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "soapgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
