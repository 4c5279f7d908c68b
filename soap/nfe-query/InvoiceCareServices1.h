#pragma once
// The NF-e query service's contract unit.

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// InvoiceCareServicesSoap in the service namespace, "utf-8", the action namespace +
// "%operationName%", document style; then its two named string result types.
void RegistraInvoiceCareServices1(const RegistrosSoap& r);

std::span<const GrupoTipos> gruposInvoiceCareServices1();
