/*
 * Translates names of the schema files into names for generated C++: full type names into
 * identifiers, builtin types into property kinds.
 */
#include "model.h"

namespace soapgen {

std::string mangled(const std::string& full) {
    std::string out;
    for (char c : full)
        out += (c == '.') ? '_' : c;
    return out;
}

std::string builtinKind(const std::string& builtin) {
    static const std::map<std::string, std::string> kinds = {
        {"string", "String"},   {"widestring", "WideString"}, {"int", "Int"},
        {"long", "Long"},       {"short", "Short"},           {"unsignedByte", "UnsignedByte"},
        {"boolean", "Boolean"}, {"double", "Double"},         {"dateTime", "DateTime"},
        {"decimal", "Decimal"}, {"anyType", "Variant"},       {"xml", "XmlDocument"}};
    const auto it = kinds.find(builtin);
    // An unknown name gives an empty string, not an error, so callers can test for it. The lookup
    // is case-sensitive: "Int" is not found.
    return it == kinds.end() ? std::string() : it->second;
}

}  // namespace soapgen
