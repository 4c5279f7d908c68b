#pragma once
// Writing the resolved model out as C++: per schema file a header of data classes and a source of
// their descriptors and accessors; for the folder a forward header, a descriptor header, a header
// of every type and the catalogue source. Files whose content did not change are left untouched.

#include "model.h"

namespace soapgen {

struct EmitOptions {
    fs::path outDir;                // headers go to <outDir>/include/<includePrefix>, sources to <outDir>/src
    std::string includePrefix;      // how the generated headers are included, e.g. "soap/common/gerado"
    std::string catalogueFunction;  // the function that returns the catalogue's groups
    std::string catalogueHeader;    // the header declaring it and the catalogue's types
};

void emit(const Model& model, const EmitOptions& options);

}  // namespace soapgen
