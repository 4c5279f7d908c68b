#pragma once
// The maker's postal-code service's contract unit.

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// IKVBCep in "urn:U_KVB-IKVBCep", "utf-8", the action "urn:U_KVB-IKVBCep#%operationName%" and no
// invoke option (RPC style, encoded); then CepStruct and CepStructArray in "urn:ActionWebService".
void RegistraWS_CEP(const RegistrosSoap& r);

std::span<const GrupoTipos> gruposWS_CEP();
