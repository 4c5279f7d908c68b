#pragma once
// The cargo-insurance endorsement service's contract unit.

#include "soap/common/registro_contratos.h"

// ATMWebSvrPortType in "urn:ATMWebSvr", "ISO-8859-1", the action "urn:ATMWebSvr#%operationName%"
// and no invoke option.
void RegistraU_AverbacaoSeguroATM(const RegistrosSoap& r);
