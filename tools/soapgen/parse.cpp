/*
 * Reads one schema file line by line and appends what it declares to the shared model, keeping
 * references to types as plain text for resolve() to look up later. An unindented line starts a
 * declaration and decides which of `current`, `shape` and `iface` is open; the indented lines
 * after it are added to that one. The lookup maps and catalogue steps refer to a type by its index
 * in model.types. A bad line throws Failure, and whatever was added before it stays in the model.
 */
#include "parse.h"

#include <fstream>
#include <sstream>

namespace soapgen {

namespace {

// Splits at runs of white space, so tabs and repeated blanks give no empty words. A blank line
// gives an empty list, which parseSchema skips before anything reads w[0].
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// A contract stands for the bit of its position in the list the folder gives.
unsigned contractBit(const std::vector<std::string>& contracts, const std::string& c, const std::string& where) {
    // With the contracts A, B, C, the name "C" is found at i = 2 and gives 1u << 2 = 4. The caller
    // ORs the bits, so a type listing A and C gets 5.
    for (size_t i = 0; i < contracts.size(); ++i) {
        if (contracts[i] == c)
            return 1u << i;
    }
    throw Failure(where + ": unknown contract '" + c + "'");
}

Prop parseProp(const std::vector<std::string>& w, const std::string& where) {
    if (w.size() < 2)
        throw Failure(where + ": a property needs a name and a type");
    Prop p;
    p.name = w[0];
    // `i` ends up at the first modifier: "Ids array int nillable" takes w[2] as the item type and
    // starts at 3, "Id int nillable" takes w[1] and starts at 2. The type is stored as written;
    // whether it exists is checked in resolve().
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
        // Modifiers may come in any order. "flags=" is six characters long, so "flags=128" leaves
        // "128" to be converted.
        const std::string& m = w[i];
        if (m == "nillable") p.nillable = true;
        else if (m == "secret") p.secret = true;
        else if (m == "required") p.required = true;
        else if (m == "unbounded") p.unbounded = true;
        else if (m == "unqualified") p.unqualified = true;
        else if (m == "noitemname") p.noItemName = true;
        else if (m.rfind("flags=", 0) == 0) p.explicitFlags = std::stoi(m.substr(6));
        else throw Failure(where + ": unknown property modifier '" + m + "'");
    }
    return p;
}

// "<op> [[var|out] [nullable] <name>:<type> ...] [-> <type>]"
Operation parseOperation(const std::vector<std::string>& w, const std::string& where) {
    // w[0] exists because parseSchema skips lines without words.
    Operation op;
    op.name = w[0];
    // The marks collect in front of a parameter and are put back once it is stored, so in "var
    // a:int b:int" b is passed as Const again. `marked` remembers that some mark still waits for
    // its parameter.
    Passing passing = Passing::Const;
    bool nullable = false, marked = false;
    for (size_t i = 1; i < w.size(); ++i) {
        const std::string& s = w[i];
        if (s == "var" || s == "out") {
            passing = s == "var" ? Passing::Var : Passing::Out;
            marked = true;
            continue;
        }
        if (s == "nullable") {
            nullable = marked = true;
            continue;
        }
        if (s == "->") {
            // "element" counts as the keyword when another word follows it, so "-> element" alone
            // names a result type called element. For "Get id:int -> element Order", i is 2 and
            // the size 5: w[3] is the keyword and 2 + 2 + 1 = 5 shows that nothing follows the
            // type. A bare "->" at the end fails the same sum.
            op.resultElement = i + 2 < w.size() && w[i + 1] == "element";
            if (i + 2 + (op.resultElement ? 1 : 0) != w.size())
                throw Failure(where + ": '->' is followed by the result type and nothing else");
            op.resultRef = w.back();
            break;
        }
        // The first colon divides name and type, and both sides must have text: ":int" and "id:"
        // are refused.
        const auto colon = s.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == s.size())
            throw Failure(where + ": a parameter is written <name>:<type>, not '" + s + "'");
        op.params.push_back(Param{s.substr(0, colon), s.substr(colon + 1), passing, nullable});
        passing = Passing::Const;
        nullable = marked = false;
    }
    // Catches a mark at the end of the line and also one standing right before "->", since the
    // loop breaks there with `marked` still set.
    if (marked)
        throw Failure(where + ": 'var', 'out' or 'nullable' without a parameter");
    return op;
}

}  // namespace

void parseSchema(Model& model, const fs::path& path, const std::vector<std::string>& contracts,
                 const std::string& usedFrom) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path.string());
    // The group stays empty until its directive is read; the checks below use that to require it
    // first and to refuse a second one.
    SchemaFile file{path, path.stem().string(), {}, usedFrom};
    const size_t fileIndex = model.files.size();
    model.files.push_back(file);

    // These hold from the directive that sets them to the next one or the end of the file. They
    // are local, so no namespace or "values required" carries over into another schema file.
    std::string ns, role, uri;
    bool valuesRequired = false;
    Type* current = nullptr;
    Shape* shape = nullptr;
    Interface* iface = nullptr;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Built before continued lines are joined, so a failure names the first line of a joined
        // group.
        const std::string where = path.filename().string() + ":" + std::to_string(number);
        // The comment goes first, so a backslash inside it does not continue the line. The
        // carriage return must go before the test for a backslash, or files with CRLF line ends
        // would never continue a line.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line ending in a backslash goes on in the next one.
        for (std::string next; !line.empty() && line.back() == '\\' && std::getline(in, next); ++number) {
            line.pop_back();
            if (!next.empty() && next.back() == '\r')
                next.pop_back();
            line += " " + next;
        }
        const auto w = words(line);
        if (w.empty())
            continue;
        // Looks at the joined line, so the indentation of its first physical line decides. line[0]
        // exists because there is at least one word.
        const bool indented = line[0] == ' ' || line[0] == '\t';

        // At most one of the three pointers is set, as each unindented line clears them all first.
        // They point into the model's containers and are used only until the next declaration,
        // before another element is added there.
        if (indented) {
            if (iface) {
                iface->operations.push_back(parseOperation(w, where));
                iface->operations.back().line = number;
            } else if (shape) {
                shape->props.push_back(parseProp(w, where));
                shape->props.back().line = number;
            } else if (current && current->kind == Kind::Enum) {
                // Members are appended, so an enum may spread over several indented lines and
                // their order across the lines is kept.
                current->members.insert(current->members.end(), w.begin(), w.end());
            } else if (current && current->kind == Kind::Record && current->shape.empty()) {
                // A record made from a shape takes no lines of its own: its properties come from
                // the shape in resolve(), so an indented line under it ends in the failure below.
                current->props.push_back(parseProp(w, where));
                current->props.back().line = number;
            } else {
                throw Failure(where + ": indented line outside an enum, record, shape or interface");
            }
            continue;
        }

        current = nullptr;
        shape = nullptr;
        iface = nullptr;
        const std::string& d = w[0];
        if (d == "group") {
            if (w.size() != 2 || !model.files[fileIndex].group.empty())
                throw Failure(where + ": one 'group <Name>' per file");
            model.files[fileIndex].group = w[1];
            continue;
        }
        if (model.files[fileIndex].group.empty())
            throw Failure(where + ": the file must start with 'group <Name>'");
        if (d == "namespace") {
            if (w.size() < 2 || w.size() > 4)
                throw Failure(where + ": namespace <name> [arrays|message|service|safetrace|pamcard|ravex|uri <URI>]");
            ns = w[1];
            role = w.size() >= 3 ? w[2] : "";
            // Cleared on every namespace line, so the URI of an earlier unit does not stick to the
            // types of the next one.
            uri.clear();
            if (role == "uri") {
                if (w.size() != 4)
                    throw Failure(where + ": namespace <unit> uri <URI>");
                uri = w[3];
            } else if (w.size() == 4 || (!role.empty() && role != "arrays" && role != "message" &&
                                          role != "service" && role != "safetrace" && role != "pamcard" &&
                                          role != "ravex")) {
                throw Failure(where + ": unknown namespace role '" + role + "'");
            }
            continue;
        }
        if (d == "values") {
            if (w.size() != 2 || w[1] != "required")
                throw Failure(where + ": values required");
            valuesRequired = true;
            continue;
        }
        if (d == "element") {
            if (w.size() != 2)
                throw Failure(where + ": element <Record>");
            // The name is looked up in the namespace now in force, and the record must stand above
            // this line, because types enter byFull as they are read.
            const auto it = model.byFull.find(ns + "." + w[1]);
            if (it == model.byFull.end() || !model.types[it->second].withElement() ||
                model.types[it->second].file != fileIndex)
                throw Failure(where + ": " + w[1] + " is no record of this file with an element class");
            if (!model.elementsApart.insert(it->second).second)
                throw Failure(where + ": the element class of " + w[1] + " is placed twice");
            // The `true` marks the step as the element class; a type's own step is added with
            // `false` below. Steps keep file order, so the place of this line sets the place of
            // the registration.
            model.steps.push_back(CatalogueStep{it->second, true, fileIndex});
            continue;
        }
        if (d == "interface") {
            if (w.size() != 6 || w[2] != "unit" || w[4] != "guid")
                throw Failure(where + ": interface <Name> unit <Unit> guid <GUID>");
            // Compares with the interfaces of all files read so far, not just this one.
            for (const Interface& other : model.interfaces) {
                if (other.name == w[1])
                    throw Failure(where + ": interface " + w[1] + " is defined twice");
            }
            model.interfaces.push_back(Interface{w[1], w[3], w[5], {}, fileIndex, where});
            iface = &model.interfaces.back();
            continue;
        }
        if (d == "shape") {
            if (w.size() != 3)
                throw Failure(where + ": shape <Name> <Param>");
            shape = &model.shapes[w[1]];
            shape->name = w[1];
            shape->param = w[2];
            continue;
        }
        // Directives handled above work without a namespace; the four kinds of type need one, as
        // it becomes part of their full name.
        if (d != "enum" && d != "record" && d != "array" && d != "string")
            throw Failure(where + ": unknown directive '" + d + "'");
        if (ns.empty())
            throw Failure(where + ": no namespace given yet");
        if (w.size() < 2)
            throw Failure(where + ": a type needs a name");

        Type t;
        t.kind = d == "enum" ? Kind::Enum : d == "record" ? Kind::Record : d == "string" ? Kind::NamedString : Kind::Array;
        t.ns = ns;
        t.role = role;
        t.uri = uri;
        t.name = w[1];
        t.file = fileIndex;
        t.where = where;
        t.valuesRequired = valuesRequired;
        // `i` walks over the optional parts and must end on "by". For "array Ids xml ArrayOfId of
        // int by A" it goes from 2 to 4 past the XML name, then to 6 past "of int".
        size_t i = 2;
        if (w.size() > 3 && w[2] == "xml") {
            t.xmlName = w[3];
            i = 4;
        }
        if (t.kind == Kind::Array) {
            if (w.size() < i + 2 || w[i] != "of")
                throw Failure(where + ": array <Name> [xml <XML name>] of <type> by <contracts>");
            t.itemRef = w[i + 1];
            i += 2;
        } else if (t.kind == Kind::Record && w.size() > i && w[i] == "=") {
            if (w.size() < i + 3)
                throw Failure(where + ": record <Name> = <Shape> <type> by <contracts>");
            t.shape = w[i + 1];
            t.shapeArg = w[i + 2];
            i += 3;
        }
        if (i >= w.size() || w[i] != "by")
            throw Failure(where + ": expected 'by <contracts>'");
        // "qualified" is a keyword for any type, "element" for records; on other types "element"
        // is taken as a contract name. With `usedFrom` set, contract names are passed over
        // unchecked and the mask stays 0, which is why the next check leaves such files out.
        for (++i; i < w.size(); ++i) {
            if (w[i] == "qualified")
                t.qualified = true;
            else if (w[i] == "element" && t.kind == Kind::Record)
                t.element = true;
            else if (usedFrom.empty())
                t.contracts |= contractBit(contracts, w[i], where);
        }
        if (!t.contracts && usedFrom.empty())
            throw Failure(where + ": no contract after 'by'");
        if (model.byFull.count(t.full()))
            throw Failure(where + ": " + t.full() + " is defined twice");
        // The index is the size before the push, so the maps and the step must be filled before
        // the type is added. The type is moved last because full() and xml() still read it.
        model.byFull[t.full()] = model.types.size();
        model.byName.emplace(t.name, model.types.size());
        model.byXml.emplace(t.xml(), model.types.size());
        model.steps.push_back(CatalogueStep{model.types.size(), false, fileIndex});
        model.types.push_back(std::move(t));
        current = &model.types.back();
    }
    // Reached with an empty group when the file holds nothing but blank lines and comments.
    if (model.files[fileIndex].group.empty())
        throw Failure(path.string() + ": no group");
}

}  // namespace soapgen
