#pragma once
// The transport platform's MDF-e service contract unit.

#include "soap/common/registro_contratos.h"

// IMDFe through the data-contract registration, then the shared types it names.
void RegistraWSMDFe(const RegistrosSoap& r);
