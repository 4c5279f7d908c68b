#pragma once
// The maker's own NF-e service's contract unit.

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// IKVB in "urn:U_KVB-IKVB", "utf-8", the action "urn:U_KVB-IKVB#%operationName%" and no invoke
// option (not document style); then NFeStruct and NFeStructArray in "urn:U_KVB".
void RegistraWS_MDE(const RegistrosSoap& r);

std::span<const GrupoTipos> gruposWS_MDE();
