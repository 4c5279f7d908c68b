#pragma once
// The SafeTrace reader service's contract unit.

#include "soap/common/registro_contratos.h"

// LeitorCarnesWS: its SafeTrace namespace, "UTF-8", an empty default SOAPAction, document style.
void RegistraWSIntegracaoSafeTrace(const RegistrosSoap& r);
