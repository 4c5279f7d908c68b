#pragma once
// The PamCard transaction service's contract unit.

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// WSTransacional in the PamCard namespace without encoding, an empty default SOAPAction, document
// style; `execute` with its argument and result, all unqualified; then responseTO, requestTO with
// the item name of `fields`, fieldTO.
void RegistraWS_PamCard(const RegistrosSoap& r);

std::span<const GrupoTipos> gruposWS_PamCard();
