#pragma once
// Resolving the parsed model: shapes expanded into their records, every property and array item
// tied to the builtin or model type it names, and the model checked for what C++ can't hold.

#include "model.h"

namespace soapgen {

void resolve(Model& model);

}  // namespace soapgen
