// soapgen: turns the schema files of a SOAP contract folder into C++ data classes, their property
// tables and the catalogue the folder's registrations read.
//
//   soapgen --out <folder> --include-prefix <path> [--catalogue <function> --catalogue-header <header>
//           --contracts <name,name,...>] [--uses <include prefix>=<file.schema>]... <file.schema>...
//
// Without a catalogue the files describe interfaces only. --uses names a schema file of another
// folder, whose types this folder's files may name; that folder emits them.
//
// Schema files are read in the order given, which is the catalogue's order of groups.

#include "emit.h"
#include "parse.h"
#include "resolve.h"

#include <iostream>
#include <sstream>

namespace {

constexpr const char* kUsage =
    "usage: soapgen --out <folder> --include-prefix <path> [--catalogue <function>"
    " --catalogue-header <header> --contracts <name,name,...>] [--uses <prefix>=<file.schema>]..."
    " <file.schema>...\n";

std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty())
            out.push_back(item);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    soapgen::EmitOptions options;
    std::vector<std::string> contracts;
    std::vector<soapgen::fs::path> schemas;
    std::vector<std::pair<std::string, soapgen::fs::path>> used;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            schemas.emplace_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "soapgen: " << arg << " needs a value\n" << kUsage;
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--out") options.outDir = value;
        else if (arg == "--include-prefix") options.includePrefix = value;
        else if (arg == "--catalogue") options.catalogueFunction = value;
        else if (arg == "--catalogue-header") options.catalogueHeader = value;
        else if (arg == "--contracts") contracts = commaList(value);
        else if (arg == "--uses" && value.find('=') != std::string::npos && value.find('=') > 0)
            used.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
        else {
            std::cerr << "soapgen: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    const int catalogue = int(!options.catalogueFunction.empty()) + int(!options.catalogueHeader.empty()) +
                          int(!contracts.empty());
    if (options.outDir.empty() || options.includePrefix.empty() || schemas.empty() || (catalogue != 0 && catalogue != 3)) {
        std::cerr << kUsage;
        return 2;
    }
    // A type's contracts are bits of one byte in the catalogue.
    if (contracts.size() > 8) {
        std::cerr << "soapgen: at most 8 contracts\n";
        return 2;
    }
    try {
        soapgen::Model model;
        for (const auto& [prefix, schema] : used)
            soapgen::parseSchema(model, schema, contracts, prefix);
        for (const auto& schema : schemas)
            soapgen::parseSchema(model, schema, contracts);
        soapgen::resolve(model);
        soapgen::emit(model, options);
    } catch (const std::exception& e) {
        std::cerr << "soapgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
