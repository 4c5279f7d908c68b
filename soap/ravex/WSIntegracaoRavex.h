#pragma once
// The Ravex SiviraFull service's contract unit.

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// SiviraFullWebServiceSoap in the Ravex namespace, "utf-8", the action namespace +
// "/%operationName%", document style; SiviraFullWebServiceHttpGet and SiviraFullWebServiceHttpPost
// the same way with an empty action and no invoke option; no method or parameter entry. Then the
// service's types in their fixed order.
void RegistraWSIntegracaoRavex(const RegistrosSoap& r);

std::span<const GrupoTipos> gruposWSIntegracaoRavex();
